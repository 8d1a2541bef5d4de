/*
 * Relates deduction revenues to the audit court's "917" accounts: the accounts come from a shared
 * XML table in the installation's TD folder, the revenues from the database. iniciaFormRec fills
 * the set of analytic codes that codigoInvalido checks, so it must run first. iniciaFormRecLista
 * fills the pick list that confereLista and gravaDados read by row. gravaDados writes the chosen
 * code and reads the revenue grid again.
 */
#include "dmreceitaded.h"

#include "db/conexao.h"
#include "db/sqlvalor.h"
#include "engine/cds.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

const QString TdmReceitaDed::kArquivo = u"ZENTA_RECEITAS_2013.XML"_s;

TdmReceitaDed::TdmReceitaDed(TDM& dm)
    : CdsRec(dm, {{u"CODRE"_s, u"Receita"_s},
                  {u"NOMRE"_s, u"Descrição"_s},
                  {u"TIPO"_s, u"Tipo"_s, Qt::AlignCenter},
                  {u"NIVEL"_s, u"Nível"_s, Qt::AlignRight | Qt::AlignVCenter},
                  {u"COD_TCE"_s, u"Código TCE"_s}}),
      CdsLista({u"CODIGO"_s, u"DESCRICAO"_s, u"TIPO"_s, u"NIVEL"_s}), m_dm(dm) {}

QString TdmReceitaDed::pastaTabela() const {
    return m_dm.instalacao().RetornaCaminho(u"TD");
}

// Keeps only rows whose CODIGO begins with "917", each as {code, description, type, level}, sorted
// by code as text, so "91710" comes before "9172". Raises Erro before reading anything when the
// file is absent.
QList<QStringList> TdmReceitaDed::contas917() const {
    const QString pasta = pastaTabela();
    const QString arquivo = Instalacao::localizarArquivo(pasta, kArquivo);
    if (!QFileInfo::exists(arquivo))
        throw Erro(u"O arquivo auxiliar "_s + kArquivo + u" não foi encontrado na pasta "_s +
                   QDir::toNativeSeparators(pasta) +
                   u".\rEfetue a atualização dos Arquivos Auxiliares do TABDEF(AUXTD8)!"_s);
    Cds tabela = Cds::carregar(arquivo);
    tabela.filtrar([](const LinhaCds& l) { return l.texto(u"CODIGO").startsWith(u"917"_s); });
    QList<QStringList> linhas;
    for (tabela.primeiro(); !tabela.fim(); tabela.proximo())
        linhas.append({tabela.texto(u"CODIGO"), tabela.texto(u"DESCRICAO"), tabela.texto(u"TIPO"),
                       tabela.texto(u"NIVEL")});
    std::sort(linhas.begin(), linhas.end(),
              [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    return linhas;
}

void TdmReceitaDed::iniciaFormRec() {
    // Built before the query and moved in last, so when contas917 raises, the previous set stays
    // as it was.
    QSet<QString> analiticas;
    for (const QStringList& l : contas917())
        if (l[2] == u"A"_s)
            analiticas.insert(l[0]);
    CdsRec.consultar(u"SELECT DISTINCT    D.CODRE_REF,    D.FICHA,    D.CODRE,    T.NOMRE,    T.TIPO,    "
                     u"T.NIVEL,    D.COD_TCE FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON R.CODRE  = D.CODRE "
                     u"INNER JOIN RECTAB T ON T.CODRE  = D.CODRE WHERE     (R.EXTRA = 'N') AND "
                     u"(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S')"_s);
    m_analiticas = std::move(analiticas);
}

void TdmReceitaDed::iniciaFormRecLista() {
    CdsLista.definir({u"CODIGO"_s, u"DESCRICAO"_s, u"TIPO"_s, u"NIVEL"_s}, contas917());
}

// Column 2 is TIPO in the list's columns: "S" gives false, and any other value, blank included,
// gives true.
bool TdmReceitaDed::confereLista(int linhaLista) const {
    return CdsLista.texto(linhaLista, 2) != u"S"_s;
}

// Only the digits are compared, so "917.10" and "91710" both look up "91710"; a code with no
// digits at all is invalid.
bool TdmReceitaDed::codigoInvalido(const QString& codTce) const {
    QString digitos;
    for (QChar c : codTce)
        if (c.isDigit())
            digitos.append(c);
    return digitos.isEmpty() || !m_analiticas.contains(digitos);
}

// Row numbers outside either grid do nothing. The revenue grid is read again both after a success
// and before a database error is passed on.
void TdmReceitaDed::gravaDados(int linhaRec, int linhaLista) {
    if (linhaRec < 0 || linhaRec >= CdsRec.rowCount() || linhaLista < 0 || linhaLista >= CdsLista.rowCount())
        return;
    // The key is the revenue and its reference: every allocation of it takes the code.
    const QString comando = u"UPDATE RECORC_DEDUCOES SET COD_TCE = "_s + sql::texto(CdsLista.texto(linhaLista, 0)) +
                            u" WHERE CODRE = "_s + sql::texto(CdsRec.texto(linhaRec, u"CODRE")) +
                            u" AND CODRE_REF = "_s + sql::texto(CdsRec.texto(linhaRec, u"CODRE_REF"));
    try {
        m_dm.emTransacao([&] { m_dm.executar(comando); });
    } catch (const ErroBanco&) {
        CdsRec.atualizar();
        throw;
    }
    CdsRec.atualizar();
}

} // namespace duduv::parametros
