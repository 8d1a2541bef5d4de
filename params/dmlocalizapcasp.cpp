/*
 * Supports the account-search window over CONPLA_TCE. ModeloPlano adds a last Saldo column that is
 * not read from the query; it is looked up by account code in a hash of balances. TdmLocalizaPCASP
 * builds the search statement from the filled fields and loads it into Query1. CALCULA_SALDOS sums
 * debits minus credits per account and hands the result to the model. Other methods list systems
 * and details for choice lists, narrow the loaded rows locally, and check that an entity exists.
 * TdmPesquisaEmpresa lists the companies that have expense or revenue allocations.
 */
#include "dmlocalizapcasp.h"

#include "db/conexao.h"
#include "db/cp1252.h"
#include "db/sqlvalor.h"

using namespace Qt::StringLiterals;

namespace duduv::parametros {

ModeloPlano::ModeloPlano(TDM& dm, QObject* pai)
    : ModeloConsulta(dm,
                     {{u"BALCO"_s, u"Conta Contábil"_s},
                      {u"TIPO"_s, u"Tipo"_s},
                      {u"TITCO"_s, u"Descrição"_s},
                      {u"D_C"_s, u"D/C"_s},
                      {u"IDENTIFICADOR_SUP_FINAN"_s, u"Identificador"_s},
                      {u"GRUPO"_s, u"Grupo"_s},
                      {u"ESPECIFIC"_s, u"Especific."_s},
                      {u"SALDO"_s, u"Saldo"_s, Qt::AlignRight | Qt::AlignVCenter}},
                     pai) {}

void ModeloPlano::definirSaldos(QHash<QString, Decimal> saldos) {
    m_saldos = std::move(saldos);
    // Only the balance column is announced as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, columnCount() - 1), index(rowCount() - 1, columnCount() - 1));
}

std::optional<Decimal> ModeloPlano::saldo(int linha) const {
    // An account with no balance entry shows blank rather than zero.
    const auto i = m_saldos.constFind(texto(linha, u"BALCO"));
    if (i == m_saldos.constEnd())
        return std::nullopt;
    return *i;
}

QVariant ModeloPlano::data(const QModelIndex& indice, int papel) const {
    if (indice.isValid() && indice.column() == columnCount() - 1 && papel == Qt::DisplayRole) {
        const auto s = saldo(indice.row());
        return s ? textoMonetario(*s) : QString();
    }
    return ModeloConsulta::data(indice, papel);
}

// Groups thousands with ".". For -1234567.5 the text "1234567,50" becomes "1.234.567,50", then "-"
// is prefixed. Values below 1000 get no separator.
QString textoMonetario(const Decimal& valor) {
    const QString t = valor.abs().texto(2, u',');
    const qsizetype virgula = t.indexOf(u',');
    QString inteira = t.left(virgula);
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, u'.');
    return (valor.negativo() ? u"-"_s : QString()) + inteira + t.sliced(virgula);
}

// ---------------------------------------------------------------------------------------

TdmLocalizaPCASP::TdmLocalizaPCASP(TDM& dm) : Query1(dm), m_dm(dm) {}

QString TdmLocalizaPCASP::colunas() {
    return u"BALCO,TIPO,TITCO,D_C,GRUPO,ESPECIFIC,USUARIO,FUNCAO, IDENTIFICADOR_SUP_FINAN"_s;
}

// Returns the first character the CP1252 code page cannot hold, or empty when all can.
QString foraDoBanco(const QString& texto) {
    for (char32_t c : texto.toUcs4())
        if (!cp1252::representavel(c))
            return QString::fromUcs4(&c, 1);
    return {};
}

QString TdmLocalizaPCASP::comandoDaPesquisa(const PesquisaConta& p) {
    QStringList condicoes;
    // A system keeps also the accounts without one, blank or null.
    if (!p.sistema.isEmpty())
        condicoes << u"(GRUPO='' OR GRUPO IS NULL OR GRUPO="_s + sql::texto(p.sistema) + u")"_s;
    // A letter the chart's code page cannot hold is in no description; sent, the database
    // would refuse the statement instead of finding nothing.
    if (!p.descricao.isEmpty())
        condicoes << (foraDoBanco(p.descricao).isEmpty() ? sql::MontaFiltro(u"TITCO"_s, p.descricao) : u"1=0"_s);
    if (!p.codigo.isEmpty())
        condicoes << u"BALCO LIKE "_s + sql::texto(p.codigo + u"%"_s);
    if (!p.detalhe.isEmpty())
        condicoes << u" ESPECIFIC ="_s + sql::texto(p.detalhe);
    QString onde;
    // The first condition opens the WHERE and the rest are joined by AND. With no conditions the
    // whole chart is listed.
    for (qsizetype i = 0; i < condicoes.size(); ++i)
        onde += (i == 0 ? u" WHERE "_s : u" AND "_s) + condicoes[i];
    return u"select "_s + colunas() + u" from CONPLA_TCE  "_s + onde + u" ORDER BY BALCO"_s;
}

void TdmLocalizaPCASP::abrirTudo() {
    Query1.consultar(u"select "_s + colunas() + u" from CONPLA_TCE ORDER BY BALCO"_s);
}

void TdmLocalizaPCASP::procurar(const PesquisaConta& p) {
    Query1.consultar(comandoDaPesquisa(p));
}

void TdmLocalizaPCASP::CALCULA_SALDOS(const QString& entidade) {
    // Nulls count as zero, so an account with only credits has a negative balance. A blank entity
    // sums across every UG.
    QString comando = u"SELECT BALCO, CAST(COALESCE(SUM(DEBIT),0)-COALESCE(SUM(CREDI),0) AS NUMERIC(14,2)) SALDO "
                      u"FROM CONDIA_TCE "_s;
    if (!entidade.trimmed().isEmpty())
        comando += u" WHERE UG="_s + sql::inteiro(entidade);
    comando += u" GROUP BY  1 "_s;
    Consulta q = m_dm.consultar(comando);
    QHash<QString, Decimal> saldos;
    for (q.primeiro(); !q.fim(); q.proximo())
        saldos.insert(q.texto(u"BALCO"), q.decimal(u"SALDO"));
    Query1.definirSaldos(std::move(saldos));
}

bool TdmLocalizaPCASP::entidadeExiste(const QString& numero) const {
    // True when the company number has a TABEMPRESA row.
    return !m_dm.consultar(u"select nome from TABEMPRESA where empresa = "_s + sql::inteiro(numero)).vazia();
}

QStringList TdmLocalizaPCASP::sistemas() const {
    Consulta q = m_dm.consultar(u"select distinct grupo from CONPLA_tce where grupo is not null"_s);
    QStringList s;
    // Blank group names are skipped along with nulls.
    for (q.primeiro(); !q.fim(); q.proximo())
        if (!q.texto(u"GRUPO").trimmed().isEmpty())
            s << q.texto(u"GRUPO");
    return s;
}

QStringList TdmLocalizaPCASP::detalhes() const {
    Consulta q = m_dm.consultar(
        u"SELECT DISTINCT PLANO_TCE.ESPECIFIC FROM GRUPO INNER JOIN PLANO_TCE ON PLANO_TCE.CONTA=GRUPO.CONTA"_s);
    QStringList s;
    for (q.primeiro(); !q.fim(); q.proximo())
        if (!q.nulo(u"ESPECIFIC"))
            s << q.texto(u"ESPECIFIC");
    return s;
}

void TdmLocalizaPCASP::definirFaixa(const QString& prefixo) {
    // Filters the loaded rows with no new statement; an empty prefix passes every row.
    Query1.filtrar([prefixo](const LinhaConsulta& l) { return l.texto(u"BALCO").startsWith(prefixo); });
}

void TdmLocalizaPCASP::filtrarUsuario(bool somenteDoUsuario) {
    // Keeps only rows with a USUARIO value; otherwise an empty filter is passed.
    if (somenteDoUsuario)
        Query1.filtrar([](const LinhaConsulta& l) { return !l.valor(u"USUARIO").isNull(); });
    else
        Query1.filtrar({});
}

// ---------------------------------------------------------------------------------------

TdmPesquisaEmpresa::TdmPesquisaEmpresa(TDM& dm)
    : cdsLocEmpresa(dm, {{u"EMPRESA"_s, u"Empresa"_s, Qt::AlignRight | Qt::AlignVCenter}, {u"NOME"_s, u"Nome"_s}}) {}

void TdmPesquisaEmpresa::abrir() {
    // Only companies numbered 0 or above that appear in DESDIS or RECDIS, ordered by name.
    cdsLocEmpresa.consultar(u"select A.EMPRESA, A.NOME from TABEMPRESA A WHERE EMPRESA>=0 "_s +
                            u" AND (A.EMPRESA IN (SELECT EMPRESA FROM DESDIS) OR A.EMPRESA IN (SELECT EMPRESA FROM "
                            u"RECDIS)) "_s +
                            u" order by A.NOME "_s);
}

} // namespace duduv::parametros
