/*
 * Table model for the DESSUB sub-records joined with their commitment, allocation and company.
 * m_dados holds the loaded rows, and m_linhas maps each grid row to a stored row index. m_linhas
 * is rebuilt after each load or filter, then sorted by the current column. An edit goes into
 * m_pendentes for that stored row, and gravar immediately issues an UPDATE in a transaction. On
 * success the values move to m_gravados. valorBruto layers pending over saved over loaded values,
 * so the grid shows edits without a reload. filtroLiquidacoes turns the search fields into one
 * combined row filter.
 */
#include "dmliqtce.h"

#include "db/conexao.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {

// One grid column: the query field, the header title and the cell alignment.
struct DefinicaoColuna {
    const char16_t* campo;
    const char16_t* titulo;
    Qt::Alignment alinhamento;
};

// Indexed by the Coluna enum, so the order must match it; the 13 entries equal kColunas.
const DefinicaoColuna kDefinicoes[] = {
    {u"NUMLIQ_TCE", u"Liquidacao TCE", Qt::AlignCenter},
    {u"NEMPG", u"Nº Empenho", Qt::AlignCenter},
    {u"NUMSUB", u"Parcela VORN", Qt::AlignRight | Qt::AlignVCenter},
    {u"NUMLIQ", u"Liquidação VORN", Qt::AlignRight | Qt::AlignVCenter},
    {u"TPEM", u"Tipo", Qt::AlignLeft | Qt::AlignVCenter},
    {u"DATAE", u"Data Parcela", Qt::AlignLeft | Qt::AlignVCenter},
    {u"EMPRESA", u"Empresa", Qt::AlignRight | Qt::AlignVCenter},
    {u"CODLO", u"Local", Qt::AlignLeft | Qt::AlignVCenter},
    {u"CFPRO", u"Funcional", Qt::AlignLeft | Qt::AlignVCenter},
    {u"CATEC", u"Categoria", Qt::AlignLeft | Qt::AlignVCenter},
    {u"FICHA", u"Ficha", Qt::AlignRight | Qt::AlignVCenter},
    {u"VADEM_PARC", u"Valor Parcela", Qt::AlignRight | Qt::AlignVCenter},
    {u"VADEM", u"Valor Empenho", Qt::AlignRight | Qt::AlignVCenter},
};

// A masked field's text as a "begins with" pattern: blanks and "_" match any character;
// the unfilled end (blanks and the mask's separators after the last typed character) is
// dropped, so what follows it does not matter.
QString padraoDaMascara(const QString& texto) {
    QString p = TrocaEspacos(texto);
    qsizetype fim = p.size();
    // Only trailing "_" and "." are dropped. A text such as "1.2_.___" ends as "1.2", and a fully
    // unfilled mask yields an empty pattern, which adds no condition.
    while (fim > 0 && (p[fim - 1] == u'_' || p[fim - 1] == u'.'))
        --fim;
    return p.left(fim);
}

bool comecaCom(const QString& valor, const QString& padrao) {
    // A value shorter than the pattern cannot begin with it.
    if (valor.size() < padrao.size())
        return false;
    for (qsizetype i = 0; i < padrao.size(); ++i)
        if (padrao[i] != u'_' && padrao[i] != valor[i])
            return false;
    return true;
}

} // namespace

Consulta::Filtro filtroLiquidacoes(const FiltroLiquidacoes& campos) {
    // Every collected condition must hold (AND).
    QList<Consulta::Filtro> condicoes;
    auto porMascara = [&](const QString& campo, const QString& texto) {
        const QString padrao = padraoDaMascara(texto);
        if (!padrao.isEmpty())
            condicoes.append([campo, padrao](const LinhaConsulta& l) { return comecaCom(l.texto(campo), padrao); });
    };
    porMascara(u"CODLO"_s, campos.local);
    porMascara(u"CFPRO"_s, campos.funcional);
    porMascara(u"CATEC"_s, campos.categoria);
    // "05 - Maio" gives 5, which is compared with MES_EMP as an integer. A reference whose first
    // two characters are not a number adds no condition.
    if (campos.referencia.size() >= 2) {
        bool ok = false;
        const int mes = campos.referencia.left(2).toInt(&ok);
        if (ok)
            condicoes.append([mes](const LinhaConsulta& l) { return l.texto(u"MES_EMP").toInt() == mes; });
    }
    const QString empenho = campos.empenho.trimmed();
    // A prefix match on the commitment number text, which the query casts to VARCHAR.
    if (!empenho.isEmpty())
        condicoes.append([empenho](const LinhaConsulta& l) { return l.texto(u"NEMPG").startsWith(empenho); });
    if (condicoes.isEmpty())
        return {};
    return [condicoes](const LinhaConsulta& l) {
        for (const auto& c : condicoes)
            if (!c(l))
                return false;
        return true;
    };
}

// Only the connection name is given here. The query is not opened until carregar, so the grid
// starts with zero rows.
TdmLiqTCE::TdmLiqTCE(TDM& dm, QObject* pai) : QAbstractTableModel(pai), m_dm(dm), m_dados(dm.nomeConexao()) {}

void TdmLiqTCE::carregar() {
    // The rows are read into a separate Consulta before beginResetModel, so the views are reset
    // only after the read is done.
    Consulta nova(m_dm.nomeConexao());
    nova.abrir(u"SELECT A.numliq_tce, A.numsub, A.Numliq, C.empresa, A.DATAE, B.TPEM, EXTRACT(MONTH FROM B.DATAE) "
               u"AS MES_EMP, B.pkemp, B.PKEMPR, C.codlo, C.cfpro, C.catec, B.FICHA, CAST(B.NEMPG AS VARCHAR(20)) "
               u"AS NEMPG, CAST(SUBSTRING(A.produ FROM 1 FOR 1080) AS VARCHAR(1080)) AS PRODU, CAST(A.VADEM AS "
               u"NUMERIC(18,2)) AS VADEM_PARC, CAST(B.VADEM AS NUMERIC(18,2)) AS VADEM FROM DESSUB A INNER JOIN "
               u"DESPES B ON B.pkemp = A.pkemp INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D "
               u"ON D.EMPRESA = C.EMPRESA ORDER BY B.NEMPG, A.NUMSUB"_s);
    beginResetModel();
    m_dados = std::move(nova);
    // Edits are keyed by stored row index and would point at the wrong rows of the new result, so
    // they are cleared. The sort is also reset, and rows come in query order (NEMPG, NUMSUB).
    m_gravados.clear();
    m_pendentes.clear();
    m_colunaOrdem = -1;
    refazerLinhas();
    endResetModel();
}

void TdmLiqTCE::filtrar(const FiltroLiquidacoes& campos) {
    beginResetModel();
    // m_gravados and m_pendentes are not cleared here. They stay keyed by the values linhaBruta
    // returns.
    if (Consulta::Filtro f = filtroLiquidacoes(campos))
        m_dados.filtrar(std::move(f));
    else
        m_dados.removerFiltro();
    refazerLinhas();
    endResetModel();
}

void TdmLiqTCE::refazerLinhas() {
    m_linhas.clear();
    // Before carregar the grid is empty.
    if (!m_dados.aberta())
        return;
    m_linhas.reserve(static_cast<size_t>(m_dados.quantidade()));
    for (qsizetype i = 0; i < m_dados.quantidade(); ++i)
        m_linhas.push_back(m_dados.linhaBruta(i));
    // The current sort column and direction are reapplied to the new row set.
    ordenar();
}

QVariant TdmLiqTCE::valorBruto(qsizetype linha, const QString& campo) const {
    // Lookup order is pending edit, then saved edit, then loaded value. An unknown column gives a
    // null value.
    if (auto p = m_pendentes.constFind(linha); p != m_pendentes.cend() && p->contains(campo))
        return p->value(campo);
    if (auto g = m_gravados.constFind(linha); g != m_gravados.cend() && g->contains(campo))
        return g->value(campo);
    const int coluna = m_dados.indice(campo);
    return coluna < 0 ? QVariant() : m_dados.valorNaLinha(linha, coluna);
}

QVariant TdmLiqTCE::valor(int linha, QStringView campo) const {
    if (linha < 0 || linha >= rowCount())
        return {};
    // The field name is upper-cased so callers may pass any case; the edit maps and column
    // definitions use upper case.
    return valorBruto(m_linhas[static_cast<size_t>(linha)], campo.toString().toUpper());
}

QString TdmLiqTCE::texto(int linha, QStringView campo) const {
    return Consulta::textoDe(valor(linha, campo));
}

bool TdmLiqTCE::pendente(int linha) const {
    // A row is pending when its last save was refused and its typed values are still held.
    return linha >= 0 && linha < rowCount() && m_pendentes.contains(m_linhas[static_cast<size_t>(linha)]);
}

void TdmLiqTCE::ordenar() {
    // -1 means unsorted, leaving load order.
    if (m_colunaOrdem < 0)
        return;
    const QString campo = QString::fromUtf16(kDefinicoes[m_colunaOrdem].campo);
    auto chave = [&](qsizetype linha) { return valorBruto(linha, campo); };
    auto menor = [&](qsizetype a, qsizetype b) {
        const QVariant va = chave(a), vb = chave(b);
        // A null key sorts before any non-null one in ascending order.
        if (va.isNull() != vb.isNull())
            return va.isNull();
        const QString ta = Consulta::textoDe(va), tb = Consulta::textoDe(vb);
        // Numbers as numbers (the audit-court number is text in the database), dates by day.
        bool na = false, nb = false;
        const auto da = Decimal::ler(ta, u','), db = Decimal::ler(tb, u',');
        na = da.has_value();
        nb = db.has_value();
        // When both texts parse as decimals they compare numerically, so "9" < "10", whereas as
        // text "10" < "9".
        if (na && nb)
            return *da < *db;
        if (va.typeId() == QMetaType::QDateTime || va.typeId() == QMetaType::QDate)
            return va.toDateTime() < vb.toDateTime();
        return ta < tb;
    };
    // stable_sort keeps the existing order among equal keys. Descending order swaps the arguments
    // rather than negating, so nulls come last.
    std::stable_sort(m_linhas.begin(), m_linhas.end(), [&](qsizetype a, qsizetype b) {
        return m_ordem == Qt::AscendingOrder ? menor(a, b) : menor(b, a);
    });
}

void TdmLiqTCE::sort(int coluna, Qt::SortOrder ordem) {
    // Out-of-range columns, such as -1 when the sort indicator is cleared, are ignored.
    if (coluna < 0 || coluna >= kColunas)
        return;
    // The row set is unchanged, only reordered, so a layout change is signalled instead of a
    // reset.
    emit layoutAboutToBeChanged();
    m_colunaOrdem = coluna;
    m_ordem = ordem;
    ordenar();
    emit layoutChanged();
}

int TdmLiqTCE::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int TdmLiqTCE::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : kColunas;
}

QVariant TdmLiqTCE::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || indice.column() >= kColunas)
        return {};
    const DefinicaoColuna& c = kDefinicoes[indice.column()];
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alinhamento);
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    const QString t = texto(indice.row(), c.campo);
    // The two value columns are shown as currency; an empty value stays empty.
    if ((indice.column() == kValorParcela || indice.column() == kValorEmpenho) && !t.isEmpty())
        return formatarMoeda(lerValor(t));
    return t;
}

Qt::ItemFlags TdmLiqTCE::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // Only the two liquidation numbers can be edited.
    if (indice.column() == kNumLiqTce || indice.column() == kNumLiq)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TdmLiqTCE::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < kColunas) {
        if (papel == Qt::DisplayRole)
            return QString::fromUtf16(kDefinicoes[secao].titulo);
        if (papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(kDefinicoes[secao].alinhamento);
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

QString TdmLiqTCE::problemaDe(int coluna, const QString& texto) {
    const QString t = texto.trimmed();
    // An empty text is accepted; it clears the number.
    if (t.isEmpty())
        return {};
    // The payment files read the audit-court number as a whole number: only digits, as many
    // as the column holds.
    if (coluna == kNumLiqTce && !QRegularExpression(u"^\\d{1,7}$"_s).match(t).hasMatch())
        return u"A Liquidação TCE aceita apenas números inteiros de até 7 dígitos."_s;
    if (coluna == kNumLiq && !QRegularExpression(u"^\\d{1,9}$"_s).match(t).hasMatch())
        return u"A Liquidação VORN aceita apenas números inteiros de até 9 dígitos."_s;
    return {};
}

bool TdmLiqTCE::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    // Only edit-role writes to editable cells are taken.
    if (papel != Qt::EditRole || !indice.isValid() || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const QString t = valor.toString().trimmed();
    if (const QString problema = problemaDe(indice.column(), t); !problema.isEmpty()) {
        // The value is refused and the cell keeps its old value. The message goes to aoInvalido
        // only if one is set.
        if (aoInvalido)
            aoInvalido(problema);
        return false;
    }
    const qsizetype linha = m_linhas[static_cast<size_t>(indice.row())];
    const QString campo = QString::fromUtf16(kDefinicoes[indice.column()].campo);
    // A cleared number is stored as null: the payment files take a blank as none.
    const QVariant novo = t.isEmpty() ? QVariant() : QVariant(t);
    const QVariant atual = valorBruto(linha, campo);
    // The same value with nothing pending writes nothing. If edits are pending, the same value
    // still triggers a new save attempt.
    if (Consulta::textoDe(atual).trimmed() == t && atual.isNull() == novo.isNull() && !m_pendentes.contains(linha))
        return true;
    // Merges with other pending fields of the row, so one UPDATE carries all of them.
    m_pendentes[linha].insert(campo, novo);
    const bool gravado = gravar(linha);
    // The whole row is repainted.
    emit dataChanged(index(indice.row(), 0), index(indice.row(), kColunas - 1));
    // A refused save still counts as accepted, because the typed values stay pending in the row.
    return gravado || m_pendentes.contains(linha);
}

bool TdmLiqTCE::gravar(qsizetype linha) {
    const Alteracoes alteracoes = m_pendentes.value(linha);
    QStringList atribuicoes;
    for (auto it = alteracoes.cbegin(); it != alteracoes.cend(); ++it) {
        QString v = u"NULL"_s;
        if (!it.value().isNull())
            v = it.key() == u"NUMLIQ"_s ? sql::inteiro(QStringView(it.value().toString()))
                                        : sql::texto(it.value().toString());
        atribuicoes.append(it.key() + u" = "_s + v);
    }
    // Sorting makes the statement independent of QHash order, for example "NUMLIQ = 5, NUMLIQ_TCE
    // = '12'".
    atribuicoes.sort();
    // The sub-record is identified by PKEMP and NUMSUB from its current values.
    const QString comando = u"UPDATE DESSUB SET "_s + atribuicoes.join(u", "_s) + u" WHERE PKEMP = "_s +
                            sql::inteiro(QStringView(Consulta::textoDe(valorBruto(linha, u"PKEMP"_s)))) +
                            u" AND NUMSUB = "_s +
                            sql::inteiro(QStringView(Consulta::textoDe(valorBruto(linha, u"NUMSUB"_s))));
    try {
        m_dm.emTransacao([&] { m_dm.executar(comando); });
    } catch (const ErroBanco& e) {
        // The edits stay in m_pendentes, so the next edit of the row retries them. aoRecusar is
        // called only if set.
        if (aoRecusar)
            aoRecusar(e);
        return false;
    }
    // On success the written values are layered over the loaded row and the row is no longer
    // pending.
    Alteracoes& gravados = m_gravados[linha];
    for (auto it = alteracoes.cbegin(); it != alteracoes.cend(); ++it)
        gravados.insert(it.key(), it.value());
    m_pendentes.remove(linha);
    return true;
}

} // namespace duduv::parametros
