/*
 * Produces the creditor file: one query joins the suppliers to the period's commitments, the loop
 * writes one record per computed document, and each written record has its document checked.
 * comandoDoCredor builds the statement from the context's reference, preencherCredor runs it and
 * walks the rows, idDoCredor gives both the written idCredor and the duplicate key, and kCredor
 * binds the columns, the check and the fill to the file's elements.
 */
#include "credores.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// A person's document has 11 digits; a company's, and any other type's, 14.
QString idDoCredor(const Linha& l) {
    // The width follows the type code: "02" gives 11, any other code, empty included, gives 14;
    // the same value is the element idCredor and the key by which preencherCredor drops repeats.
    return Ret(u"I", l[u"CODCREDOR"], l[u"CODTIP"] == u"02"_s ? 11 : 14);
}

// A value that is set only when the supplier has one: an empty one stays an empty element.
Fonte seHouver(const char16_t* coluna) {
    // The column name is copied into the lambda, so the pointer passed in need not outlive the
    // call; an empty value yields no value rather than an empty string.
    return Fonte([c = QString::fromUtf16(coluna)](const Linha& l) -> std::optional<QString> {
        const QString v = l[c];
        if (v.isEmpty())
            return std::nullopt;
        return v;
    });
}

// Each shape is a UNION of ordinary commitments (EXTRA 'N') and extra ones (EXTRA 'S'); UNION
// drops only identical rows, and one supplier's rows can still differ by EMPRESA or CODUNDGESTORA,
// hence the key check in preencherCredor.
QString comandoDoCredor(const Contexto& c) {
    const QString colunas =
        u"SELECT distinct A.CODIF, C.EMPRESA, D.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
        u"EXERCICIO, A.CODTIP, A.INSMF AS CODCREDOR, A.NOME, A.INEST AS INSCRICAOESTADUAL, A.INSCIM AS "
        u"INSCRICAOMUNICIPAL, A.DTCAD AS DATA, A.ender AS ENDERECO, A.CEPCI AS CIDADE, A.UF, A.CEP, A.TELEF AS "
        u"FONE, A.FAX, '2' AS TIPO FROM DESFOR A inner JOIN DESPES B ON B.CODIF = A.CODIF INNER JOIN DESDIS C "
        u"ON C.ficha = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "_s;
    // The year before the context's: Ano "2024" gives 2023.
    const QString anoAnterior = sql::texto(QString::number(sql::inteiro(c.Ano).toLongLong() - 1));
    // In closing references the ordinary part is bounded by the period's dates and the extra part
    // takes only the previous year; in bimesters the ordinary part matches the months Mes1 and
    // Mes2 and the extra part every year up to the previous one.
    if (c.Bim == u"07"_s || c.Bim == u"08"_s)
        // DATAE is a timestamp: the last day counts whole.
        return colunas + u"WHERE (C.EXTRA = 'N') AND (B.DATAE >= "_s + sql::data(dataDoPeriodo(c.dtini)) +
               u" AND  B.DATAE "_s + sql::ateODia(dataDoPeriodo(c.dtfim)) + u") UNION "_s + colunas +
               u"WHERE C.EXTRA = 'S' AND EXTRACT(YEAR FROM B.DATAE) IN ("_s + anoAnterior + u") "_s;
    return colunas + u"WHERE C.EXTRA = 'N' AND EXTRACT(MONTH FROM B.DATAE) IN ("_s + sql::texto(c.Mes1) +
           u", "_s + sql::texto(c.Mes2) + u") UNION "_s + colunas +
           u"WHERE C.EXTRA = 'S' AND EXTRACT(YEAR FROM B.DATAE) <= ("_s + anoAnterior + u") "_s;
}

// The document as typed must not be empty; the document as written must have the check
// digits of its type.
void verificarDocumento(const Linha& l) {
    const QString fornecedor = l[u"NOME"] + u" (Cod:"_s + l[u"CODIF"] + u") "_s;
    const QString correcao = u"Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - "
                             u"\"Fornecedores\" e efetue o acerto."_s;
    // This is the value as written by idDoCredor, so the check digits are tested on the formatted
    // document, while the emptiness test reads the raw CODCREDOR.
    const QString id = l.registro().texto(u"idCredor");
    const QString tipo = l[u"CODTIP"];
    // Emptiness comes first so a blank document gives one message, not a check-digit failure; a
    // type other than "01" or "02" is logged as invalid with no digit check.
    if (l[u"CODCREDOR"].trimmed().isEmpty())
        l.LOG(u"E", u"CPF/CNPJ do Fornecedor "_s + fornecedor + u"não pode ser vazio!!!"_s, correcao);
    else if (tipo == u"01"_s) {
        if (!cnpjValido(id))
            l.LOG(u"E", u"CNPJ do Fornecedor "_s + fornecedor + u"Inválido!!!"_s, correcao);
    } else if (tipo == u"02"_s) {
        if (!cpfValido(id))
            l.LOG(u"E", u"CPF do Fornecedor "_s + fornecedor + u"Inválido!!!"_s, correcao);
    } else {
        l.LOG(u"E", u"CPF/CPNJ do Fornecedor "_s + fornecedor + u"Inválido!!!"_s, correcao);
    }
}

// One record per document written, the first row returned winning; suppliers without a
// document all write "0", so only the first of them is written and logged.
bool preencherCredor(TdmGerador& g, Cds& cds) {
    const bool fechamento = duduv::fechamento(g.ctx.Bim);
    // In closing references the second argument follows the context's FiltraEntidade; in bimesters
    // it is always true.
    g.SQL(comandoDoCredor(g.ctx), fechamento ? g.ctx.FiltraEntidade : true);
    QSet<QString> escritos;
    for (g.CdsGeral.primeiro(); !g.CdsGeral.fim(); g.CdsGeral.proximo()) {
        const Linha linha(g, g.CdsGeral, cds);
        const QString id = idDoCredor(linha);
        // Only the first row of each id is appended; later rows with the same written id, of the
        // same supplier or another, are skipped.
        if (!escritos.contains(id)) {
            escritos.insert(id);
            g.acrescentar(cds, Credor(), linha);
        }
        // Checked after every row, skipped ones included; returning false does not undo the
        // records already appended here.
        if (g.ctx.cancelar)
            return false;
    }
    return true;
}

const Definicao kCredor{
    .gerador = u"Credor"_s,
    .arquivo = u"Credor.xml"_s,
    .conjunto = u"Credor"_s,
    .elementos =
        {
            {u"idCredor"_s, 14, kComoEsta, 14, idDoCredor},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
            {u"inscricaoEstadual"_s, 15, u'S', 15, constante({})},
            {u"inscricaoMunicipal"_s, 15, u'S', 15, constante({})},
            {u"endereco"_s, 100, u'S', 100, u"ENDERECO"},
            {u"cidade"_s, 50, u'S', 50, u"CIDADE"},
            {u"uf"_s, 2, u'S', 2, u"UF"},
            {u"cep"_s, 8, u'I', 8, seHouver(u"CEP")},
            {u"fone"_s, 10, u'I', 10, seHouver(u"FONE")},
            {u"fax"_s, 10, u'I', 10, seHouver(u"FAX")},
            {u"tipo"_s, 1, u'I', 1, u"TIPO"},
            {u"numeroRegistro"_s, 20, u'S', 20, u"CODIF"},
        },
    .chave = {u"idCredor"_s},
    .verificar = verificarDocumento,
    .preencher = preencherCredor,
};

} // namespace

const Definicao& Credor() {
    return kCredor;
}

} // namespace duduv::geradores
