// The checks a run makes before it writes anything. Each is small and shows its own message;
// the table at the end gives their order and the references they apply to.
#include "preverificacoes.h"

#include "db/sqlvalor.h"
#include "gerador.h"
#include "relatorios.h"
#include "valores.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

const QString kPlanoDeContas =
    u"Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano de "
    u"contas antes de continuar."_s;
const QString kOrgaoDasReceitas =
    u"Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!"_s;
const QString kTabelaAuxiliar =
    u"Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos Auxiliares do "
    u"TABDEF(AUXTD8)!"_s;
const QString kPagamentosSemRateio =
    u"Foram encontrados alguns pagamentos sem especificação do empenho!\rEntre no módulo contas, no menu "
    u"\"Conta "
    u"Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\""_s;
const QString kInconsistencia = u"Inconsistência encontrada, operação cancelada!"_s;
const QString kSemBalancete =
    u"Não foram encontrados Lançamentos do Balancete de Verificação!\rCalcule ou Recalcule os "
    u"Balancetes dos Meses de Referência ao Bimestre no Módulo Diário/Razão!"_s;
const QString kFinalizeODiario = u"Finalize o Diário antes de Gerar as Remessas 7ª e 8ª"_s;
const QString kCorrija = u"Corrija antes de Continuar!"_s;

// Every check that stops the run shows its text through this box, titled "Aviso" and marked as a
// warning. The revenue-payment notice and the inconsistency notice build their own Mensagem, with
// other icons.
Mensagem aviso(const QString& texto) {
    return {u"Aviso"_s, Icone::Aviso, texto};
}

// Shows the warning and answers false, so a check can stop the run with a single `return
// parar(...)`. passaPreVerificacoes ends at the first false.
bool parar(TdmGerador& g, const QString& texto) {
    g.pessoa().mostrar(aviso(texto));
    return false;
}

// An empty entity becomes "0" before quoting, so the WHERE clause still receives an integer rather
// than an empty value.
QString entidadeOuZero(const Contexto& c) {
    return sql::inteiro(c.Entidade.isEmpty() ? u"0"_s : c.Entidade);
}

// These predicates fill the table's aplica column and are tested against ctx.Bim. "00" is the one
// reference foraDoOrcamento skips, while "07" and "08" each select one of the two diary-closing
// checks.
bool todas(const QString&) {
    return true;
}
bool foraDoOrcamento(const QString& bim) {
    return bim != u"00"_s;
}
bool setima(const QString& bim) {
    return bim == u"07"_s;
}
bool oitava(const QString& bim) {
    return bim == u"08"_s;
}

// The chart of accounts of 2016 on: an account it created, and one it made analytic.
bool planoDeContas(TdmGerador& g) {
    TDM& dm = g.dm();
    const qint64 tot =
        dm.consultar(u"select count(*) as tot from conpla_tce where balco = '11214710000000000'"_s)
            .inteiro(u"tot");
    const Consulta tipo =
        dm.consultar(u"SELECT P.TIPO FROM CONPLA_TCE P WHERE P.BALCO LIKE '43391090000000000'"_s);
    // A missing account leaves t empty. From 2016 on, that counts as "not analytic" and stops the
    // run.
    const QString t = tipo.vazia() ? QString() : tipo.texto(u"TIPO");
    // The year is compared as a string, which orders four-digit years correctly ("2015" < "2016").
    const bool antigo = g.ctx.Ano < u"2016"_s;
    // Before 2016, the created account must be absent and the other account must not be analytic;
    // from 2016 on, the reverse holds. Example: Ano "2015", tot 0, TIPO "S" passes. Ano "2017",
    // tot 0 stops whatever TIPO is.
    if (antigo ? (tot >= 1 || t == u"A"_s) : (tot == 0 || t != u"A"_s))
        return parar(g, kPlanoDeContas);
    return true;
}

bool orgaoDasReceitas(TdmGerador& g) {
    const Consulta q = g.dm().consultar(
        u"SELECT TABEMPRESA.EMPRESA, SUBSTRING(TABEMPRESA.CODLO_TCE FROM 1 FOR 2) AS ORGAO, "
        u"SUBSTRING(TABEMPRESA.CODLO_TCE FROM 3 FOR 4) AS UNIDADE,  TABEMPRESA.CODLO_TCE, TABUNIDADE.NOME AS "
        u"DESCRICAO "
        u"FROM TABEMPRESA LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = TABEMPRESA.CODLO_TCE WHERE TABEMPRESA.EMPRESA = "_s +
        entidadeOuZero(g.ctx));
    if (q.vazia())
        return parar(g, kOrgaoDasReceitas);
    // This is stored in ctx before the emptiness test below, so it is already set when that test
    // stops the run.
    g.ctx.OrgaoReceita = q.texto(u"EMPRESA");
    // UNIDADE is characters 3 to 6 of CODLO_TCE. A code of two characters or fewer leaves it empty
    // and stops the run, as does a blank EMPRESA.
    if (g.ctx.OrgaoReceita.trimmed().isEmpty() || q.texto(u"UNIDADE").trimmed().isEmpty())
        return parar(g, kOrgaoDasReceitas);
    // The unit's key from character 3 on, as the unit register writes it: 0100501 is unit
    // 005+01, "0501"; characters 3 to 6 ("0050") would name a unit the register lacks.
    g.ctx.UnidadeReceita = unidadeOrcamentaria(q.texto(u"CODLO_TCE").mid(2));
    return true;
}

// Level codes cut to the 17 characters of an account code; never stops the run.
bool colunasDeNivel(TdmGerador& g) {
    TDM& dm = g.dm();
    const Consulta q =
        dm.consultar(u"SELECT BALCO, N1 FROM CONPLA_TCE WHERE BALCO LIKE '11111021000000000'"_s);
    // One sample account decides for the whole table. If its N1 length differs from its BALCO
    // length, the UPDATE, which has no WHERE, cuts all ten level columns of every row to 17
    // characters. Without the sample account, nothing is changed.
    if (!q.vazia() && q.texto(u"BALCO").size() != q.texto(u"N1").size())
        dm.executar(
            u"UPDATE CONPLA_TCE SET N1 = SUBSTRING(N1 FROM 1 FOR 17), N2 = SUBSTRING(N2 FROM 1 FOR 17), N3 "
            u"= SUBSTRING(N3 FROM 1 FOR 17), N4 = SUBSTRING(N4 FROM 1 FOR 17), N5 = SUBSTRING(N5 FROM 1 FOR "
            u"17), N6 = SUBSTRING(N6 FROM 1 FOR 17), N7 = SUBSTRING(N7 FROM 1 FOR 17), N8 = SUBSTRING(N8 "
            u"FROM 1 FOR 17), N9 = SUBSTRING(N9 FROM 1 FOR 17), N10 = SUBSTRING(N10 FROM 1 FOR 17)"_s);
    return true;
}

bool tabelaAuxiliar(TdmGerador& g) {
    // The auxiliary file is searched for in the installation's "TD" path; a name that is not found
    // there fails the existence test and stops the run.
    const QString pasta = g.dm().instalacao().RetornaCaminho(u"TD");
    const QString arquivo = Instalacao::localizarArquivo(pasta, u"ZENTA_RECEITAS_2013.XML"_s);
    if (!QFileInfo::exists(arquivo))
        return parar(g, kTabelaAuxiliar);
    // A damaged table stops the run here, before any file, rather than in the middle of it
    // (unreadable) or without a word (a packet of other fields leaves the court's accounts
    // out).
    try {
        const Cds tabela = Cds::carregar(arquivo);
        // Only the presence of the four fields is tested, not their contents.
        for (const QString& campo : {u"CODIGO"_s, u"DESCRICAO"_s, u"TIPO"_s, u"NIVEL"_s})
            if (!tabela.temCampo(campo))
                throw Erro(u"Arquivo "_s + QDir::toNativeSeparators(arquivo) +
                           u" inválido: faltam os campos CODIGO, DESCRICAO, TIPO e NIVEL."_s);
    } catch (const Erro& e) {
        // Any Erro raised while loading or checking the table gives its own text first, followed
        // by the generic instruction to update the auxiliary files.
        return parar(g, e.mensagem() + u"\r"_s + kTabelaAuxiliar);
    }
    return true;
}

// Payments without a split over commitments, and the diary cross-checks: warnings only.
bool avisosDoPeriodo(TdmGerador& g) {
    const Contexto& c = g.ctx;
    // This selects compensated payments (COMP='S') up to month Mes2 of year Ano that have no row
    // in RATEIO_PAGAMENTO.
    const Consulta pagamentos = g.dm().consultar(
        u"SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG WHERE ID IS "
        u"NULL AND "
        u"ORDPAG.COMP='S' AND EXTRACT(MONTH FROM ORDPAG.DTPAG) <= "_s +
        sql::texto(c.Mes2) + u" "_s + u"AND EXTRACT(YEAR FROM ORDPAG.DTPAG)="_s + sql::texto(c.Ano));
    // An error box is shown, but the check still answers true, so the run goes on.
    if (!pagamentos.vazia())
        g.pessoa().mostrar({u"Erro"_s, Icone::Erro, kPagamentosSemRateio});
    const QDate inicio = dataDoPeriodo(c.dtini);
    const QDate fim = dataDoPeriodo(c.dtfim);
    // The expense cross-check runs only when the revenue one answers false. Neither answer stops
    // the run.
    if (!g.CONFERE_RECEITA_DIARIO(inicio, fim))
        g.CONFERE_DESPESA_DIARIO(inicio, fim);
    return true;
}

// Commitments whose resource link differs from their sheet's.
bool vinculosDosEmpenhos(TdmGerador& g) {
    const Contexto& c = g.ctx;
    // With no entity, this check is skipped entirely rather than run for entity 0 as elsewhere.
    if (c.Entidade.isEmpty())
        return true;
    const Consulta q = g.dm().consultar(
        u"SELECT      Z.NEMPG,      Z.VINGRUPO AS \"GRUPO_EMP\",      Z.VINCODIGO AS \"CODIGO_EMP\",      "
        u"V.VINCULO_TCE AS \"VIN_TCE_EMPENHO\",      Y.FICHA,      Y.VINGRUPO AS \"GRUPO_FICHA\",      "
        u"Y.VINCODIGO AS "
        u"\"CODIGO_FICHA\",      W.VINCULO_TCE AS \"VINCULO_FICHA\",      SUM(Z.VADEM) AS \"VALOR\"    FROM  "
        u"    "
        u"DESPES Z      INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA      INNER JOIN VINCODIGO V ON V.VINGRUPO = "
        u"Z.VINGRUPO AND V.VINCODIGO = Z.VINCODIGO      INNER JOIN VINCODIGO W ON W.VINGRUPO = Y.VINGRUPO "
        u"AND "
        u"W.VINCODIGO = Y.VINCODIGO    WHERE          (Y.EMPRESA = "_s +
        sql::inteiro(c.Entidade) + u") "_s +
        u"     AND (EXTRACT(YEAR FROM Z.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)) "_s +
        // A commitment without a type is not a cancelling entry: it must not escape the check.
        u"     AND (Z.TPEM IS NULL OR Z.TPEM NOT IN ('RD')) "_s +
        u"     AND (NOT EXISTS(SELECT Y.PKEMP FROM DESPES Y WHERE Y.PKEMP = Z.PKEMPA AND Y.TPEM = 'RD')) "_s +
        u"     AND (V.VINCULO_TCE <> W.VINCULO_TCE) "_s + u"     AND (Y.EXTRA = 'N') "_s +
        u"     AND (Y.DOTAC > 0 OR (Y.DOTAC = 0 AND EXISTS (SELECT K.FICHA FROM DESALD K WHERE K.FICHA = Y.FICHA))) "_s +
        u"GROUP BY 1,2,3,4,5,6,7,8 "_s + u"ORDER BY 1"_s);
    // The shared g.CdsInconsistencia is rebuilt on its own layout before it is filled, and
    // RelatorioInconsistencia later reads it.
    Cds& inconsistencias = g.CdsInconsistencia;
    inconsistencias.recriar(inconsistencias.layout());
    for (Consulta linha = q; !linha.fim(); linha.proximo()) {
        inconsistencias.acrescentar();
        // Each layout field is copied from the query column of the same name, so the layout's
        // field names must match the query's aliases. Decimals are kept as text (VALOR), which the
        // report parses back with Decimal::ler.
        for (const Campo& campo : inconsistencias.layout())
            inconsistencias.definir(campo.nome, campo.tipo == TipoCampo::Decimal
                                                    ? linha.decimal(campo.nome).texto()
                                                    : linha.texto(campo.nome).trimmed());
        inconsistencias.gravar();
    }
    // No mismatched commitment means the run continues. Otherwise the message and report are
    // shown, and the run stops.
    if (inconsistencias.vazio())
        return true;
    g.pessoa().processarEventos();
    g.pessoa().mostrar({u"DUD-UV"_s, Icone::Nenhum, kInconsistencia});
    g.pessoa().mostrarRelatorio(RelatorioInconsistencia(inconsistencias));
    return false;
}

// The trial balance of the reference's last month.
bool balanceteDoMes(TdmGerador& g) {
    // Counts the monthly balance rows for the entity and for month Mes2, the reference's last
    // month. Zero stops the run.
    const qint64 meses = g.dm()
                             .consultar(u"SELECT COUNT(*) AS MES FROM CONPLA_TCE_MES A WHERE A.UG = "_s +
                                        entidadeOuZero(g.ctx) + u" AND A.MES = "_s + sql::inteiro(g.ctx.Mes2))
                             .inteiro(u"MES");
    if (meses == 0)
        return parar(g, kSemBalancete);
    return true;
}

bool finalizacaoDoDiario(TdmGerador& g) {
    // Entries with IE 33 or 34 are counted across all UGs. For the seventh reference, one such
    // entry anywhere is enough.
    if (g.dm()
            .consultar(u"SELECT COUNT(*) AS TOT FROM CONDIA_TCE WHERE CONDIA_TCE.IE IN (33,34)"_s)
            .inteiro(u"TOT") == 0)
        return parar(g, u"Não foram encontrados Lançamentos de Finalização!\r"_s + kFinalizeODiario);
    return true;
}

// Every entity with allocations must have its closing entries.
bool finalizacaoDeCadaEntidade(TdmGerador& g) {
    TDM& dm = g.dm();
    // Each distinct company in desdis needs its own IE 33/34 entries. The first company with none
    // stops the run and is named in the message. An empty desdis passes.
    for (Consulta e = dm.consultar(u"select distinct empresa from desdis"_s); !e.fim(); e.proximo()) {
        const QString codigo = e.texto(u"EMPRESA");
        const qint64 tot =
            dm.consultar(u"SELECT COUNT(*) AS TOT FROM CONDIA_TCE WHERE CONDIA_TCE.IE IN (33,34) AND "
                         u"CONDIA_TCE.UG = "_s +
                         sql::inteiro(codigo))
                .inteiro(u"TOT");
        if (tot == 0)
            return parar(g, u"Não foram encontrados Lançamentos de Finalização para Entidade: "_s + codigo +
                                u" !"_s + u"\r"_s + kFinalizeODiario);
    }
    return true;
}

bool receitasDeNivel11(TdmGerador& g) {
    // Revenues at level 11 are listed, except codes starting with 9999. The \r\n pieces are only
    // whitespace inside the SQL.
    const Consulta q =
        g.dm().consultar(u"SELECT R.CODRE, R.NOMRE, R.NIVEL\r\nFROM RECTAB R\r\nWHERE R.NIVEL = 11 AND\r\n"
                         u"      NOT R.CODRE LIKE '9999%'\r\norder by R.CODRE"_s);
    Cds& nivel11 = g.CdsNivel11;
    nivel11.recriar(nivel11.layout());
    for (Consulta linha = q; !linha.fim(); linha.proximo()) {
        nivel11.acrescentar();
        nivel11.definir(u"CODRE", linha.texto(u"CODRE"));
        nivel11.definir(u"NOMRE", linha.texto(u"NOMRE"));
        nivel11.definirInteiro(u"NIVEL", linha.inteiro(u"NIVEL"));
        nivel11.gravar();
    }
    // When any row is found, the report is shown before the warning, and then the run stops.
    if (nivel11.vazio())
        return true;
    g.pessoa().mostrarRelatorio(RelatorioNivel11(nivel11));
    return parar(g, kCorrija);
}

} // namespace

const QList<PreVerificacao>& preVerificacoes() {
    // The table is built once on first call and kept for the program's life. Order matters:
    // orgaoDasReceitas sets ctx.OrgaoReceita and ctx.UnidadeReceita before the later checks run.
    // Example: Bim "07" runs every "todas" check, both foraDoOrcamento checks and
    // finalizacaoDoDiario, but not finalizacaoDeCadaEntidade.
    static const QList<PreVerificacao> tabela = {
        {u"Versão do plano de contas"_s, todas, planoDeContas},
        {u"Órgão e unidade das receitas"_s, todas, orgaoDasReceitas},
        {u"Colunas de nível do plano"_s, todas, colunasDeNivel},
        {u"Tabela auxiliar de receitas"_s, todas, tabelaAuxiliar},
        {u"Pagamentos sem rateio e conferência do diário"_s, foraDoOrcamento, avisosDoPeriodo},
        {u"Vínculos dos empenhos"_s, todas, vinculosDosEmpenhos},
        {u"Balancete do mês"_s, foraDoOrcamento, balanceteDoMes},
        {u"Finalização do diário"_s, setima, finalizacaoDoDiario},
        {u"Finalização de cada entidade"_s, oitava, finalizacaoDeCadaEntidade},
        {u"Receitas de nível 11"_s, todas, receitasDeNivel11},
    };
    return tabela;
}

bool passaPreVerificacoes(TdmGerador& g) {
    // aplica is tested first, so a check that does not apply to the reference never runs. The loop
    // ends at the first check that answers false.
    for (const PreVerificacao& v : preVerificacoes())
        if (v.aplica(g.ctx.Bim) && !v.verificar(g))
            return false;
    return true;
}

} // namespace duduv
