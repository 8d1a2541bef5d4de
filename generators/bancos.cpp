// Bank accounts and agreements: "ContaDisponibilidade.xml" and "Convenio.xml".
#include "bancos.h"

#include "comum.h"
#include "conversoes.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "numeros.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {



// A column as DISTINCT and GROUP BY compare it: a null apart from every text.
QString comparavel(const Consulta& q, QStringView coluna) {
    // A NULL becomes "\x01", so it never equals an empty text. Trailing blanks are ignored, so
    // "ABC  " and "ABC" count as one value.
    const QVariant v = q.valor(coluna);
    return v.isNull() ? u"\x01"_s : semBrancosFinais(Consulta::textoDe(v));
}

} // namespace

// =======================================================================================
// Bank accounts

namespace disponibilidade {
namespace {

// The journal's sums of one bank account on one audit-court account.
struct Somas {
    // validador adds the debits up to the end of the period. The other four fields are filled only
    // outside closing remittances.
    Decimal debitoAnterior, creditoAnterior, debitoAtual, creditoAtual, validador;
};

// The account and its audit-court code are joined by character 0x1f, both without trailing blanks,
// so a journal line and an account row meet even when their padding differs.
QString chaveDoDiario(const QString& conta, const QString& balco) {
    return semBrancosFinais(conta) + QChar(0x1f) + semBrancosFinais(balco);
}

// The accounts with a cash order in the reference's window, with what the file shows of
// them; the entity's alone but in "08".
QString comandoContas(const Contexto& c) {
    // Closing remittances look for a cash order within the exact days of the period; any other
    // reference accepts one in any month up to Mes2.
    QString janela;
    if (fechamento(c.Bim))
        janela = u"W.DTLAN >= "_s + sql::data(dataDoPeriodo(c.dtini)) + u" AND W.DTLAN "_s +
                 sql::ateODia(dataDoPeriodo(c.dtfim));
    else
        janela = u"EXTRACT(MONTH FROM W.DTLAN) <= "_s + sql::inteiro(c.Mes2);
    QString entidade;
    // The entity filter is added only outside "08" and when the entity number is not 0. Otherwise
    // the accounts of every entity are read.
    if (c.Bim != u"08"_s && sql::inteiro(c.Entidade).toLongLong() != 0)
        entidade = u" AND A.EMPRESA = "_s + sql::inteiro(c.Entidade);
    // Accounts whose BALCO starts with 3111 report bank and agency "00000". The account number
    // prefers CONTA_XML. The INNER JOIN on VINCODIGO drops accounts without a matching link, so
    // the COALESCE only covers a NULL VINCULO_TCE.
    return u"SELECT A.EMPRESA, A.CONTA, A.BALCO_TCE AS CODCONTABALANCETE, "
           u"COALESCE(C.VINCULO_TCE, '001000000') AS CODRECVINCULADO, "
           u"CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.BANCO END AS CODBANCO, "
           u"CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.AGENCIA END AS CODAGENCIABANCO, "
           u"COALESCE(A.CONTA_XML, A.CONTA) AS NUMCONTACORRENTE, A.TIPO_AL AS TIPO, A.CLASS_AL AS CLASSIFICACAO, "
           u"A.SALDOINICIAL, A.SALDO "
           u"FROM DESCON A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
           u"INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO "
           u"WHERE EXISTS (SELECT W.CONTA FROM ORDCAI W WHERE W.CONTA = A.CONTA AND "_s +
           janela + u")"_s + entidade + u" ORDER BY A.EMPRESA, A.CONTA"_s;
}

// One grouped read of the bank lines of the journal: each side summed on its own, so an
// account whose lines leave one side null still shows what the other moved. Kinds 0 and 1
// (the openings, which the accounts hold as their initial balance) stay out of the balances
// but not out of the debits up to the period's end.
QString comandoDiario(const Contexto& c) {
    // The end-of-period limit counts every kind of journal line, openings included.
    const QString ate = u"Z.DATAE "_s + sql::ateODia(dataDoPeriodo(c.dtfim));
    // Closing remittances read only the validator; their balances come from the account's own
    // columns.
    if (fechamento(c.Bim))
        return u"SELECT Z.CONTA, Z.BALCO, SUM(Z.DEBIT) AS VALIDADORDEBITO FROM CONDIA_TCE Z "
               u"WHERE Z.CONTA IS NOT NULL AND "_s +
               ate + u" GROUP BY Z.CONTA, Z.BALCO"_s;
    // With Mes2 = 4, the previous sums cover months 1 and 2 and the current sums months 1 to 4,
    // and both leave out kinds 0 and 1.
    auto soma = [](const QString& mes, const QString& coluna, const QString& nome) {
        return u"SUM(CASE WHEN EXTRACT(MONTH FROM Z.DATAE) <= "_s + mes + u" AND Z.IE NOT IN (0,1) THEN Z."_s +
               coluna + u" END) AS "_s + nome;
    };
    // Mes2 = 2 gives 0, so no month qualifies and the previous debit and credit sums stay empty.
    const QString anterior = sql::inteiro(sql::inteiro(c.Mes2).toLongLong() - 2);
    const QString atual = sql::inteiro(c.Mes2);
    return u"SELECT Z.CONTA, Z.BALCO, "_s + soma(anterior, u"DEBIT"_s, u"DEBITOANTERIOR"_s) + u", "_s +
           soma(anterior, u"CREDI"_s, u"CREDITOANTERIOR"_s) + u", "_s +
           soma(atual, u"DEBIT"_s, u"DEBITOATUAL"_s) + u", "_s + soma(atual, u"CREDI"_s, u"CREDITOATUAL"_s) +
           u", SUM(CASE WHEN "_s + ate + u" THEN Z.DEBIT END) AS VALIDADORDEBITO "
           u"FROM CONDIA_TCE Z WHERE Z.CONTA IS NOT NULL GROUP BY Z.CONTA, Z.BALCO"_s;
}

// Without saldos, only VALIDADORDEBITO is read, which matches the columns of the closing
// statement.
QHash<QString, Somas> somasDoDiario(TDM& dm, const QString& comando, bool saldos) {
    QHash<QString, Somas> somas;
    for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo()) {
        Somas& s = somas[chaveDoDiario(q.texto(u"CONTA"), q.texto(u"BALCO"))];
        s.validador += q.decimal(u"VALIDADORDEBITO");
        if (!saldos)
            continue;
        s.debitoAnterior += q.decimal(u"DEBITOANTERIOR");
        s.creditoAnterior += q.decimal(u"CREDITOANTERIOR");
        s.debitoAtual += q.decimal(u"DEBITOATUAL");
        s.creditoAtual += q.decimal(u"CREDITOATUAL");
    }
    return somas;
}

// These seven columns identify an account, both for adding up in "08" and for dropping repeated
// rows.
const std::array<QStringView, 7> kChave = {u"CODCONTABALANCETE", u"CODRECVINCULADO", u"CODBANCO",
                                           u"CODAGENCIABANCO",   u"NUMCONTACORRENTE", u"TIPO",
                                           u"CLASSIFICACAO"};

} // namespace

// The journal is read once into a hash, and each account row then looks up its sums by account and
// audit-court code.
Contas calcular(TDM& dm, const Contexto& ctx) {
    Contas contas;
    contas.comandoContas = comandoContas(ctx);
    contas.comandoDiario = comandoDiario(ctx);
    const bool saldos = !fechamento(ctx.Bim);
    const QHash<QString, Somas> diario = somasDoDiario(dm, contas.comandoDiario, saldos);

    // "08" adds the accounts of every entity up per audit-court key; the other references
    // report each account, an account repeating another one's every column only once.
    const bool porChave = ctx.Bim == u"08"_s;
    QHash<QString, size_t> chaves;
    QSet<QString> vistas;
    for (Consulta q = dm.consultar(contas.comandoContas); !q.fim(); q.proximo()) {
        LinhaConta l;
        // In "08" the entity is left empty, so accounts of all entities group and sort together.
        l.EMPRESA = porChave ? QString() : q.texto(u"EMPRESA");
        l.CODCONTABALANCETE = q.texto(u"CODCONTABALANCETE");
        l.CODRECVINCULADO = q.texto(u"CODRECVINCULADO");
        l.CODBANCO = q.texto(u"CODBANCO");
        l.CODAGENCIABANCO = q.texto(u"CODAGENCIABANCO");
        l.NUMCONTACORRENTE = q.texto(u"NUMCONTACORRENTE");
        l.TIPO = q.texto(u"TIPO");
        l.CLASSIFICACAO = q.texto(u"CLASSIFICACAO");
        Somas s;
        // An account with a NULL audit-court code gets zero sums and a zero validator.
        if (!q.nulo(u"CODCONTABALANCETE"))
            s = diario.value(chaveDoDiario(q.texto(u"CONTA"), l.CODCONTABALANCETE));
        l.VALIDADORDEBITO = s.validador;
        if (saldos) {
            const Decimal inicial = q.decimal(u"SALDOINICIAL");
            // A SALDOINICIAL of 1000 with previous debits of 300 and credits of 100 gives an
            // initial balance of 1200; the final balance uses the current sums the same way.
            l.SALDOFONTEINICIAL = s.debitoAnterior - s.creditoAnterior + inicial;
            l.SALDOFONTEFINAL = s.debitoAtual - s.creditoAtual + inicial;
        } else {
            // Closing remittances report the balances stored on the account unchanged.
            l.SALDOFONTEINICIAL = q.decimal(u"SALDOINICIAL");
            l.SALDOFONTEFINAL = q.decimal(u"SALDO");
        }

        QStringList identidade;
        for (QStringView c : kChave)
            identidade << comparavel(q, c);
        // In "08" the first row of each key keeps its place and its text columns, and later rows
        // only add their balances and validator to it.
        if (porChave) {
            const QString k = identidade.join(QChar(0x1f));
            const auto it = chaves.constFind(k);
            if (it == chaves.cend()) {
                chaves.insert(k, contas.linhas.size());
                contas.linhas.push_back(std::move(l));
            } else {
                LinhaConta& total = contas.linhas[*it];
                total.SALDOFONTEINICIAL += l.SALDOFONTEINICIAL;
                total.SALDOFONTEFINAL += l.SALDOFONTEFINAL;
                total.VALIDADORDEBITO += l.VALIDADORDEBITO;
            }
            continue;
        }
        // Outside "08", two rows are dropped as one only if the entity, the validator and both
        // balances also match.
        identidade << l.EMPRESA << l.VALIDADORDEBITO.texto();
        if (saldos)
            identidade << l.SALDOFONTEINICIAL.texto() << l.SALDOFONTEFINAL.texto();
        else
            identidade << comparavel(q, u"SALDOINICIAL") << comparavel(q, u"SALDO");
        const QString id = identidade.join(QChar(0x1f));
        if (vistas.contains(id))
            continue;
        vistas.insert(id);
        contas.linhas.push_back(std::move(l));
    }

    // By entity, then by the audit-court account and the bank account's own columns.
    auto ordem = [](const LinhaConta& a, const LinhaConta& b) {
        // Entities are compared as numbers, and an empty entity, as in "08", reads as 0.
        const qint64 ea = a.EMPRESA.toLongLong(), eb = b.EMPRESA.toLongLong();
        if (ea != eb)
            return ea < eb;
        const std::array<const QString*, 7> ca = {&a.CODCONTABALANCETE, &a.CODRECVINCULADO, &a.CODBANCO,
                                                  &a.CODAGENCIABANCO,   &a.NUMCONTACORRENTE, &a.TIPO,
                                                  &a.CLASSIFICACAO};
        const std::array<const QString*, 7> cb = {&b.CODCONTABALANCETE, &b.CODRECVINCULADO, &b.CODBANCO,
                                                  &b.CODAGENCIABANCO,   &b.NUMCONTACORRENTE, &b.TIPO,
                                                  &b.CLASSIFICACAO};
        // The seven columns are compared in turn with a case-sensitive QString compare;
        // stable_sort then keeps the reading order of lines equal in all of them.
        for (size_t i = 0; i < ca.size(); ++i)
            if (const int r = ca[i]->compare(*cb[i]); r != 0)
                return r < 0;
        return false;
    };
    std::stable_sort(contas.linhas.begin(), contas.linhas.end(), ordem);
    return contas;
}

} // namespace disponibilidade

namespace {

// The correction shown with the errors for a missing type or classification.
const QString kCorrecaoConta = u"Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!"_s;

// Raises ErroConversao with the offending code and the description of where it came from.
[[noreturn]] void naoEhInteiro(const QString& codigo, const QString& descricao) {
    throw ErroConversao(u"'"_s + codigo + u"' não é um número inteiro válido ("_s + descricao + u")"_s);
}

// The bank's number with at least three digits; an empty code is no number either.
QString bancoDaLinha(const Linha& l) {
    const QString banco = l[u"CODBANCO"];
    const QString descricao = u"banco da conta "_s + l[u"NUMCONTACORRENTE"];
    // A blank bank code is refused before comZeros sees it.
    if (banco.trimmed().isEmpty())
        naoEhInteiro(banco, descricao);
    return comZeros(banco, 3, descricao);
}

// The digits of the agency ("123-4" is 1234) with at least five digits.
QString agenciaDaLinha(const Linha& l) {
    const QString agencia = l[u"CODAGENCIABANCO"];
    QString digitos;
    // Every character other than 0 to 9 is dropped, so "12-3" becomes "123" before comZeros brings
    // it to five digits.
    for (QChar c : agencia)
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    // An agency with no digits at all raises ErroConversao.
    if (digitos.isEmpty())
        naoEhInteiro(agencia, u"agência da conta "_s + l[u"NUMCONTACORRENTE"]);
    return comZeros(digitos, 5);
}

// A code the person has not chosen leaves its element empty.
Fonte seInformado(const char16_t* coluna) {
    // A blank value leaves the element empty; any other value is passed on as read, untrimmed.
    return Fonte([c = QString::fromUtf16(coluna)](const Linha& l) -> std::optional<QString> {
        const QString v = l[c];
        if (v.trimmed().isEmpty())
            return std::nullopt;
        return v;
    });
}

// Writes the amount with a comma as the decimal separator.
QString texto(const Decimal& d) {
    return d.texto(-1, u',');
}

bool preencherDisponibilidade(TdmGerador& g, Cds& cds) {
    disponibilidade::Contas contas;
    {
        // The wait message lasts only while the accounts are loaded, because its scope ends right
        // after calcular.
        Aguarde aguarde(g.pessoa(), u"Aguarde\rCarregando Registros..."_s);
        contas = disponibilidade::calcular(g.dm(), g.ctx);
    }
    if (g.ctx.cancelar)
        return false;
    ErrosDeConversao erros;
    for (const disponibilidade::LinhaConta& l : contas.linhas) {
        // A line whose two balances and validator are all zero is not written. The validator is
        // used only for this test.
        if (l.SALDOFONTEFINAL.zero() && l.SALDOFONTEINICIAL.zero() && l.VALIDADORDEBITO.zero())
            continue;
        const QHash<QString, QString> valores = {
            {u"CODCONTABALANCETE"_s, l.CODCONTABALANCETE},
            {u"CODRECVINCULADO"_s, l.CODRECVINCULADO},
            {u"CODBANCO"_s, l.CODBANCO},
            {u"CODAGENCIABANCO"_s, l.CODAGENCIABANCO},
            {u"NUMCONTACORRENTE"_s, l.NUMCONTACORRENTE},
            {u"TIPO"_s, l.TIPO},
            {u"CLASSIFICACAO"_s, l.CLASSIFICACAO},
            {u"SALDOFONTEINICIAL"_s, texto(l.SALDOFONTEINICIAL)},
            {u"SALDOFONTEFINAL"_s, texto(l.SALDOFONTEFINAL)},
        };
        // Each append runs under erros.tentar, and erros.concluir is called once, after every line
        // has been tried.
        erros.tentar([&] { g.acrescentar(cds, ContaDisponibilidade(), Linha(g, valores, cds)); });
        if (g.ctx.cancelar)
            return false;
    }
    erros.concluir();
    return true;
}

const Definicao kContaDisponibilidade{
    .gerador = u"ContaDisponibilidade"_s,
    .arquivo = u"ContaDisponibilidade.xml"_s,
    .conjunto = u"ContaDisponibilidade"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, [](const Linha& l) { return l.ctx().OrgaoReceita; }},
            {u"idUnidadeOrcamentaria"_s, 4, u'S', 4, [](const Linha& l) { return l.ctx().UnidadeReceita; }},
            {u"contaContabil"_s, 17, u'S', 17, u"CODCONTABALANCETE"},
            {u"idRecursoVinculado"_s, 9, u'S', 9, u"CODRECVINCULADO"},
            {u"banco"_s, 5, u'S', 3, bancoDaLinha},
            {u"agenciaBanco"_s, 5, u'S', 5, agenciaDaLinha},
            {u"numeroContaCorrente"_s, 20, u'S', 20, u"NUMCONTACORRENTE"},
            {u"tipo"_s, 1, u'I', 1, seInformado(u"TIPO")},
            {u"classificacao"_s, 1, u'I', 1, seInformado(u"CLASSIFICACAO")},
            {u"saldoFonteInicial"_s, 15, u'V', 15, u"SALDOFONTEINICIAL"},
            {u"saldoFonteFinal"_s, 15, u'V', 15, u"SALDOFONTEFINAL"},
        },
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"contaContabil"_s, u"idRecursoVinculado"_s,
              u"banco"_s, u"agenciaBanco"_s, u"numeroContaCorrente"_s},
    .verificar =
        [](const Linha& l) {
            // verificar logs an "E" entry for each line whose type or classification is blank.
            const QString conta = u" (Conta: "_s + l[u"NUMCONTACORRENTE"] + u")"_s;
            if (l[u"TIPO"].trimmed().isEmpty())
                l.LOG(u"E", u"Tipo (TCE) da Conta Bancária não Informado"_s + conta, kCorrecaoConta);
            if (l[u"CLASSIFICACAO"].trimmed().isEmpty())
                l.LOG(u"E", u"Classificação (TCE) da Conta Bancária não Informado"_s + conta, kCorrecaoConta);
        },
    .preencher = preencherDisponibilidade,
};

// =======================================================================================
// Agreements

QString comandoConvenio(const Contexto& c) {
    // formaParticipacao is '1' for agreement types 1, 2, 3 and 8 and '2' for any other. The CNPJ
    // loses its dots, dashes and slashes. Only the entity's agreements dated in month Mes1 or Mes2
    // of kExercicio are read.
    return u"SELECT W.vinculo_tce as idrecursovinculado, "
           u"case when (a.tipo=1) or (a.tipo=2) or (a.tipo=3) or (a.tipo=8) then '1' else '2' end as "
           u"formaParticipacao, "
           u"replace(replace(replace(b.insmf, '.', ''), '-', ''), '/', '') as cnpj, a.convenio as numero, a.data, "
           u"a.dtpub as iniciovigencia, a.dtvenc fimvigencia, a.valor, a.valorcontrapartida "
           u"FROM CADCONV A INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
           u"INNER JOIN VINCODIGO W ON W.VINGRUPO = A.VINGRUPO AND W.VINCODIGO = A.VINCODIGO "
           u"WHERE (A.EMPRESA = "_s +
           sql::inteiro(c.Entidade) + u") AND EXTRACT(MONTH FROM A.DATA) IN ("_s + sql::texto(c.Mes1) + u", "_s +
           sql::texto(c.Mes2) + u") AND EXTRACT(YEAR FROM A.DATA) = "_s + kExercicio + u" ORDER BY A.NUMCONV"_s;
}

// Each agreement is identified by its number alone.
const Definicao kConvenio{
    .gerador = u"Convenio"_s,
    .arquivo = u"Convenio.xml"_s,
    .conjunto = u"Convenio"_s,
    .elementos =
        {
            {u"idRecurdoVinculado"_s, 9, u'I', 9, u"IDRECURSOVINCULADO"},
            {u"formaParticipacao"_s, 1, u'I', 1, u"FORMAPARTICIPACAO"},
            {u"cnpj"_s, 14, u'S', 14, u"CNPJ"},
            {u"numero"_s, 11, u'I', 11, u"NUMERO"},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"inicioVigencia"_s, 10, u'D', 10, u"INICIOVIGENCIA"},
            {u"finalVigencia"_s, 10, u'D', 10, u"FIMVIGENCIA"},
            {u"valor"_s, 15, u'V', 2, u"VALOR"},
            {u"valorContrapartida"_s, 15, u'V', 2, u"VALORCONTRAPARTIDA"},
        },
    .chave = {u"numero"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{comandoConvenio(c), false};
        },
    // An agreement without a positive value is not sent.
    .incluir = [](const Linha& l) { return l.consulta().decimal(u"VALOR") > Decimal(); },
};

} // namespace

// Both getters return a single static definition.
const Definicao& ContaDisponibilidade() {
    return kContaDisponibilidade;
}
const Definicao& Convenio() {
    return kConvenio;
}

} // namespace duduv::geradores
