// The generation run: period, pre-checks, preparation, schedule and closing.
#include "gerador.h"
#include "relatorios.h"
#include "valores.h"

#include "db/ini.h"
#include "db/sqlvalor.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

Mensagem aviso(const QString& texto) { return {u"Aviso"_s, Icone::Aviso, texto}; }

} // namespace

// "00" only sets 18 steps and leaves months and dates empty. "07" and "08" cover the whole year as
// months 11 and 12, with 19 and 18 steps. "01" to "06" are bimesters with 27 steps. Any other
// text, including "1" or "09", throws.
Periodo periodoDaReferencia(const QString& bim, const QString& ano) {
    Periodo p;
    if (bim == u"00"_s) {
        p.passos = 18;
        return p;
    }
    bool ok = false;
    const int b = bim.toInt(&ok);
    if (!ok || bim.size() != 2 || b < 1 || b > 8)
        throw Erro(u"Referência inválida: \""_s + bim + u"\"."_s);
    if (b >= 7) {
        p.Mes1 = u"11"_s;
        p.Mes2 = u"12"_s;
        p.dtini = u"01/01/"_s + ano;
        p.dtfim = u"31/12/"_s + ano;
        p.passos = b == 7 ? 19 : 18;
        return p;
    }
    // Bimester b spans months 2b−1 and 2b. For example, "03" gives m1 = 5, Mes1 "05", Mes2 "06",
    // dtini "01/05/ano" and dtfim "30/06/ano".
    const int m1 = 2 * b - 1;
    p.Mes1 = QString::number(m1).rightJustified(2, u'0');
    p.Mes2 = QString::number(m1 + 1).rightJustified(2, u'0');
    p.dtini = u"01/"_s + p.Mes1 + u'/' + ano;
    // Last day of the second month: February by the leap-year rule, then 30 or 31.
    static const int ultimoDia[] = {0, 31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int dia = m1 + 1 == 2 ? (bissexto(ano.toInt()) ? 29 : 28) : ultimoDia[m1 + 1];
    // The day is not padded, but it is always 28 or more, so dtfim always has two-digit parts.
    p.dtfim = QString::number(dia) + u'/' + p.Mes2 + u'/' + ano;
    p.passos = 27;
    return p;
}

// The program folder is joined without inserting a separator, so its path must already end in one.
QString TdmGerador::arquivoLog() const { return m_dm.instalacao().pastaPrograma() + u"LOG_ZENTA.XML"_s; }

// The old file is removed first, so a run whose log is closed leaves no stale log behind.
void TdmGerador::salvarLog() {
    QFile::remove(arquivoLog());
    if (CdsLog.aberto())
        CdsLog.salvar(arquivoLog());
}

// Returns false only when no log file is found; otherwise CdsLog is rebuilt from the file, with
// each field copied as text.
bool TdmGerador::carregarLog() {
    const QString arquivo = Instalacao::localizarArquivo(m_dm.instalacao().pastaPrograma(), u"LOG_ZENTA.XML"_s);
    if (!QFileInfo::exists(arquivo))
        return false;
    CdsLog.fechar();
    Cds lido = Cds::carregar(arquivo, u"CdsLog"_s);
    // Only the log's own four fields are taken, whatever else the file holds.
    CdsLog.recriar(layoutLog());
    for (qsizetype i = 0; i < lido.quantidade(); ++i) {
        const LinhaCds linha = lido.linhaVisivel(i);
        CdsLog.acrescentar();
        for (const Campo& c : layoutLog())
            CdsLog.definir(c.nome, linha.texto(c.nome));
        CdsLog.gravar();
    }
    return true;
}

// Exceptions from the period, the INI or the database propagate. Returns Interrompido when a
// pre-check refuses; nothing is then generated and the lock is not moved. Returns Cancelado when
// ctx.cancelar was set during the schedule, and Gerado otherwise, even with logged errors. The
// period must be in ctx before the pre-checks, which read Mes2, dtini and dtfim.
TdmGerador::Desfecho TdmGerador::Gerar() {
    // 1. Progress and cancel flag.
    atualizaProgressBar(0, 0, false);
    ctx.cancelar = false;

    // 2. The period.
    const Periodo periodo = periodoDaReferencia(ctx.Bim, ctx.Ano);
    // With "00", ctx keeps whatever months and dates it already held, because periodo has none to
    // give.
    if (ctx.Bim != u"00"_s) {
        atualizaProgressBar(-99, 27, false);
        ctx.Mes1 = periodo.Mes1;
        ctx.Mes2 = periodo.Mes2;
        ctx.dtini = periodo.dtini;
        ctx.dtfim = periodo.dtfim;
    }
    atualizaProgressBar(-99, periodo.passos, false);

    // 3. The person's choices, remembered in the data folder.
    {
        // The data folder must exist. The INI is read, the chosen path and unit index are stored,
        // and the file is rewritten; a failed write stops the run by throwing.
        const QString pasta = m_dm.instalacao().RetornaCaminho(u"D");
        if (!QFileInfo(pasta).isDir())
            throw Erro(u"A pasta de dados da instalação não existe: "_s + QDir::toNativeSeparators(pasta));
        const QString arquivo = Instalacao::localizarArquivo(pasta, u"ZENTAPARAM.INI"_s);
        IniFile ini = IniFile::ler(arquivo);
        ini.definir(u"PZENTA"_s, u"CAMINHO"_s, _edtLocal);
        ini.definir(u"PZENTA"_s, u"UNIDADE"_s, QString::number(_CbEntItemIndex));
        const QString erro = ini.gravar(arquivo);
        if (!erro.isEmpty())
            throw Erro(u"Não foi possível gravar "_s + QDir::toNativeSeparators(arquivo) + u": "_s + erro);
    }

    // 4. The run's log state.
    if (CdsLog.aberto())
        CdsLog.esvaziar();
    // Clears the error flags so that a previous run's errors cannot decide this run's closing
    // message.
    ctx.Erro = false;
    ctx.ErroGeral = false;
    ctx.ErroTipoGeral = QChar();

    // 5. Pre-checks: the first that fails stops the run.
    if (!preVerificacoes())
        return Desfecho::Interrompido;

    // 6. Preparation.
    ACERTA_ERRO();
    // For example, Bim "03" with Ano "2020" gives "BIM032020" plus the separator, while "00" gives
    // "ORC_INICIAL".
    ctx.Pasta = ctx.Bim == u"00"_s ? u"ORC_INICIAL"_s : u"BIM"_s + ctx.Bim + ctx.Ano;
    ctx.Pasta += Instalacao::separadorLocal();
    defineCaminhoCSV(ctx.Pasta);
    // This label covers the register files only; executarCronograma replaces it before the
    // execution files.
    const bool fechamento = ctx.Bim == u"07"_s || ctx.Bim == u"08"_s;
    ctx.Tipo_Arq = fechamento ? ctx.Bim + u"ª Remessa"_s : u"Relacional"_s;
    // Only reference "08" generates without filtering by entity.
    ctx.FiltraEntidade = ctx.Bim != u"08"_s;
    ctx.ZENTA_NEMPG_ENVIO = m_dm.consultar(u"SELECT ZENTA_NEMPG_ENVIO FROM CADCLI"_s).texto(u"ZENTA_NEMPG_ENVIO");
    CdsGerando.recriar(layoutGerando());

    // 7. The schedule; 8. closing; 9. the diary lock, also after a cancel.
    executarCronograma();
    const bool cancelado = ctx.cancelar;
    if (!cancelado) {
        salvarLog();
        if (!ctx.ErroGeral) {
            m_pessoa.mostrar({u"Informação"_s, Icone::Informacao, u"Arquivos gerados com sucesso!"_s});
        } else {
            m_pessoa.mostrar(aviso(ctx.ErroTipoGeral == u'I' ? u"Arquivos gerados com erros Indicativos!"_s
                                                              : u"Arquivos gerados com erros Impeditivos!"_s));
            m_pessoa.mostrarRelatorio(RelatorioLog(CdsLog));
        }
    }
    // This also runs after a cancel, so a partly generated period still locks the diary up to the
    // period's end.
    if (!ctx.dtfim.isEmpty())
        TRAVA_DIARIO(dataDoPeriodo(ctx.dtfim));
    return cancelado ? Desfecho::Cancelado : Desfecho::Gerado;
}

// Runs in phases by Etapa::ordem: 1–18, then either the ordemFechamento steps (references "07" and
// "08") or ordem 19–35, then ordem 36 and above. A step runs only when its referencias contains
// the reference and no cancel has been raised. A step with ordem up to 18 or from 36 that also has
// ordemFechamento ≥ 0 runs twice in a closing.
void TdmGerador::executarCronograma() {
    const QString& bim = ctx.Bim;
    auto roda = [&](const Etapa& etapa) {
        if (ctx.cancelar || !etapa.referencias.contains(bim))
            return;
        // Each step gets a fresh generator, which is destroyed when the step ends.
        auto gerador = etapa.criar();
        executar(*gerador);
    };
    std::vector<const Etapa*> etapas;
    for (const Etapa& e : m_cronograma)
        etapas.push_back(&e);
    // std::sort is not stable, so steps with equal ordem run in no fixed order.
    std::sort(etapas.begin(), etapas.end(), [](const Etapa* a, const Etapa* b) { return a->ordem < b->ordem; });

    // Registers and planning (rows 1 to 18).
    for (const Etapa* e : etapas)
        if (e->ordem <= 18)
            roda(*e);

    // The execution files carry the second label.
    if (bim == u"00"_s)
        ctx.Tipo_Arq = u"Orçamento"_s;
    else if (bim == u"07"_s || bim == u"08"_s)
        ctx.Tipo_Arq = bim + u"ª Remessa"_s;
    else
        ctx.Tipo_Arq = bim + u"º Bimestre"_s;

    if (bim == u"07"_s || bim == u"08"_s) {
        std::vector<const Etapa*> fechamento;
        for (const Etapa* e : etapas)
            if (e->ordemFechamento >= 0)
                fechamento.push_back(e);
        std::sort(fechamento.begin(), fechamento.end(),
                  [](const Etapa* a, const Etapa* b) { return a->ordemFechamento < b->ordemFechamento; });
        for (const Etapa* e : fechamento)
            roda(*e);
    } else {
        for (const Etapa* e : etapas)
            if (e->ordem >= 19 && e->ordem <= 35)
                roda(*e);
    }
    for (const Etapa* e : etapas)
        if (e->ordem >= 36)
            roda(*e);
}

bool TdmGerador::preVerificacoes() {
    const QString& bim = ctx.Bim;
    const bool bimestreOuFechamento = bim != u"00"_s;

    // 1. Version of the chart of accounts.
    {
        const qint64 tot = m_dm.consultar(u"select count(*) as tot from conpla_tce where balco = '11214710000000000'"_s)
                               .inteiro(u"tot");
        const Consulta tipo = m_dm.consultar(u"SELECT P.TIPO FROM CONPLA_TCE P WHERE P.BALCO LIKE '43391090000000000'"_s);
        const QString t = tipo.vazia() ? QString() : tipo.texto(u"TIPO");
        // The years compare as text, which gives the right order for four-digit years. Before
        // 2016, the first account existing or the second being of type A means updates are
        // pending; from 2016 on, their absence means the same.
        const bool antigo = ctx.Ano < u"2016"_s;
        if (antigo ? (tot >= 1 || t == u"A"_s) : (tot == 0 || t != u"A"_s)) {
            m_pessoa.mostrar(aviso(u"Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano "
                                   u"de contas antes de continuar."_s));
            return false;
        }
    }

    // 2. Organ and unit of the revenues.
    {
        // A blank entity is queried as 0, which normally matches no row and so refuses the run.
        const Consulta q = m_dm.consultar(
            u"SELECT TABEMPRESA.EMPRESA, SUBSTRING(TABEMPRESA.CODLO_TCE FROM 1 FOR 2) AS ORGAO, "
            u"SUBSTRING(TABEMPRESA.CODLO_TCE FROM 3 FOR 4) AS UNIDADE,  TABEMPRESA.CODLO_TCE, TABUNIDADE.NOME AS DESCRICAO "
            u"FROM TABEMPRESA LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = TABEMPRESA.CODLO_TCE WHERE TABEMPRESA.EMPRESA = "_s +
            sql::inteiro(ctx.Entidade.isEmpty() ? u"0"_s : ctx.Entidade));
        const QString mensagem = u"Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!"_s;
        if (q.vazia()) {
            m_pessoa.mostrar(aviso(mensagem));
            return false;
        }
        ctx.OrgaoReceita = q.texto(u"EMPRESA");
        ctx.UnidadeReceita = q.texto(u"UNIDADE");
        if (ctx.OrgaoReceita.trimmed().isEmpty() || ctx.UnidadeReceita.trimmed().isEmpty()) {
            m_pessoa.mostrar(aviso(mensagem));
            return false;
        }
    }

    // 3. Level columns cut to the 17 characters of an account code (not a stop).
    {
        const Consulta q = m_dm.consultar(u"SELECT BALCO, N1 FROM CONPLA_TCE WHERE BALCO LIKE '11111021000000000'"_s);
        // Only when the sample row's N1 length differs from its BALCO length are all ten level
        // columns of every row cut to 17 characters.
        if (!q.vazia() && q.texto(u"BALCO").size() != q.texto(u"N1").size())
            m_dm.executar(u"UPDATE CONPLA_TCE SET N1 = SUBSTRING(N1 FROM 1 FOR 17), N2 = SUBSTRING(N2 FROM 1 FOR 17), N3 "
                          u"= SUBSTRING(N3 FROM 1 FOR 17), N4 = SUBSTRING(N4 FROM 1 FOR 17), N5 = SUBSTRING(N5 FROM 1 FOR "
                          u"17), N6 = SUBSTRING(N6 FROM 1 FOR 17), N7 = SUBSTRING(N7 FROM 1 FOR 17), N8 = SUBSTRING(N8 "
                          u"FROM 1 FOR 17), N9 = SUBSTRING(N9 FROM 1 FOR 17), N10 = SUBSTRING(N10 FROM 1 FOR 17)"_s);
    }

    // 4. The auxiliary revenue table.
    {
        const QString pasta = m_dm.instalacao().RetornaCaminho(u"TD");
        if (!QFileInfo::exists(Instalacao::localizarArquivo(pasta, u"ZENTA_RECEITAS_2013.XML"_s))) {
            m_pessoa.mostrar(aviso(u"Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos Auxiliares do "
                                   u"TABDEF(AUXTD8)!"_s));
            return false;
        }
    }

    // 5. Payments without commitment split, and the diary cross-checks (warnings only).
    if (bimestreOuFechamento) {
        const Consulta pagamentos = m_dm.consultar(
            u"SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG WHERE ID IS NULL AND "
            u"ORDPAG.COMP='S' AND EXTRACT(MONTH FROM ORDPAG.DTPAG) <= "_s +
            sql::texto(ctx.Mes2) + u" "_s + u"AND EXTRACT(YEAR FROM ORDPAG.DTPAG)="_s + sql::texto(ctx.Ano));
        // Shown as an error, but the run goes on.
        if (!pagamentos.vazia())
            m_pessoa.mostrar({u"Erro"_s, Icone::Erro,
                              u"Foram encontrados alguns pagamentos sem especificação do empenho!\rEntre no módulo "
                              u"contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos "
                              u"cheques p/ empenhos\""_s});
        const QDate inicio = dataDoPeriodo(ctx.dtini);
        const QDate fim = dataDoPeriodo(ctx.dtfim);
        // The expense check runs only when the revenue check already found a difference; neither
        // one stops the run.
        if (!CONFERE_RECEITA_DIARIO(inicio, fim))
            CONFERE_DESPESA_DIARIO(inicio, fim);
    }

    // 6. Commitments whose resource link differs from their sheet's.
    if (!ctx.Entidade.isEmpty()) {
        const Consulta q = m_dm.consultar(
            u"SELECT      Z.NEMPG,      Z.VINGRUPO AS \"GRUPO_EMP\",      Z.VINCODIGO AS \"CODIGO_EMP\",      "
            u"V.VINCULO_TCE AS \"VIN_TCE_EMPENHO\",      Y.FICHA,      Y.VINGRUPO AS \"GRUPO_FICHA\",      Y.VINCODIGO AS "
            u"\"CODIGO_FICHA\",      W.VINCULO_TCE AS \"VINCULO_FICHA\",      SUM(Z.VADEM) AS \"VALOR\"    FROM      "
            u"DESPES Z      INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA      INNER JOIN VINCODIGO V ON V.VINGRUPO = "
            u"Z.VINGRUPO AND V.VINCODIGO = Z.VINCODIGO      INNER JOIN VINCODIGO W ON W.VINGRUPO = Y.VINGRUPO AND "
            u"W.VINCODIGO = Y.VINCODIGO    WHERE          (Y.EMPRESA = "_s +
            sql::inteiro(ctx.Entidade) + u") "_s + u"     AND (EXTRACT(YEAR FROM Z.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)) "_s +
            // A commitment without a type is not a cancelling entry: it must not escape the check.
            u"     AND (Z.TPEM IS NULL OR Z.TPEM NOT IN ('RD')) "_s +
            u"     AND (NOT EXISTS(SELECT Y.PKEMP FROM DESPES Y WHERE Y.PKEMP = Z.PKEMPA AND Y.TPEM = 'RD')) "_s +
            u"     AND (V.VINCULO_TCE <> W.VINCULO_TCE) "_s + u"     AND (Y.EXTRA = 'N') "_s +
            u"     AND (Y.DOTAC > 0 OR (Y.DOTAC = 0 AND EXISTS (SELECT K.FICHA FROM DESALD K WHERE K.FICHA = Y.FICHA))) "_s +
            u"GROUP BY 1,2,3,4,5,6,7,8 "_s + u"ORDER BY 1"_s);
        // Recreated with its own layout so that each run starts with an empty table.
        CdsInconsistencia.recriar(CdsInconsistencia.layout());
        for (Consulta linha = q; !linha.fim(); linha.proximo()) {
            CdsInconsistencia.acrescentar();
            // Decimal fields are stored through the decimal's text, and the others as trimmed
            // text.
            for (const Campo& c : CdsInconsistencia.layout())
                CdsInconsistencia.definir(c.nome, c.tipo == TipoCampo::Decimal ? linha.decimal(c.nome).texto()
                                                                                : linha.texto(c.nome).trimmed());
            CdsInconsistencia.gravar();
        }
        if (!CdsInconsistencia.vazio()) {
            m_pessoa.processarEventos();
            m_pessoa.mostrar({u"DUD-UV"_s, Icone::Nenhum, u"Inconsistência encontrada, operação cancelada!"_s});
            m_pessoa.mostrarRelatorio(RelatorioInconsistencia(CdsInconsistencia));
            return false;
        }
    }

    // 7. The trial balance of the reference's last month.
    if (bimestreOuFechamento) {
        // Counts the trial-balance rows of the reference's last month; with none, the run stops.
        const qint64 meses = m_dm.consultar(u"SELECT COUNT(*) AS MES FROM CONPLA_TCE_MES A WHERE A.UG = "_s +
                                            sql::inteiro(ctx.Entidade.isEmpty() ? u"0"_s : ctx.Entidade) +
                                            u" AND A.MES = "_s + sql::inteiro(ctx.Mes2))
                                 .inteiro(u"MES");
        if (meses == 0) {
            m_pessoa.mostrar(aviso(u"Não foram encontrados Lançamentos do Balancete de Verificação!\rCalcule ou "
                                   u"Recalcule os Balancetes dos Meses de Referência ao Bimestre no Módulo Diário/Razão!"_s));
            return false;
        }
    }

    // 8 and 9. Closing entries.
    if (bim == u"07"_s) {
        // Reference "07" needs closing entries (IE 33 or 34) anywhere in the diary. Reference "08"
        // needs them for each entity that has expense sheets, and stops at the first entity
        // without them.
        if (m_dm.consultar(u"SELECT COUNT(*) AS TOT FROM CONDIA_TCE WHERE CONDIA_TCE.IE IN (33,34)"_s).inteiro(u"TOT") == 0) {
            m_pessoa.mostrar(aviso(u"Não foram encontrados Lançamentos de Finalização!\rFinalize o Diário antes de Gerar "
                                   u"as Remessas 7ª e 8ª"_s));
            return false;
        }
    }
    if (bim == u"08"_s) {
        for (Consulta e = m_dm.consultar(u"select distinct empresa from desdis"_s); !e.fim(); e.proximo()) {
            const QString codigo = e.texto(u"EMPRESA");
            const qint64 tot = m_dm.consultar(u"SELECT COUNT(*) AS TOT FROM CONDIA_TCE WHERE CONDIA_TCE.IE IN (33,34) AND "
                                              u"CONDIA_TCE.UG = "_s +
                                              sql::inteiro(codigo))
                                   .inteiro(u"TOT");
            if (tot == 0) {
                m_pessoa.mostrar(aviso(u"Não foram encontrados Lançamentos de Finalização para Entidade: "_s + codigo +
                                       u" !"_s + u"\r"_s + u"Finalize o Diário antes de Gerar as Remessas 7ª e 8ª"_s));
                return false;
            }
        }
    }

    // 10. Revenue classifications of level 11.
    {
        // Any level-11 revenue classification outside 9999 stops the run, after a report listing
        // those classifications.
        const Consulta q = m_dm.consultar(u"SELECT R.CODRE, R.NOMRE, R.NIVEL\r\nFROM RECTAB R\r\nWHERE R.NIVEL = 11 AND\r\n"
                                          u"      NOT R.CODRE LIKE '9999%'\r\norder by R.CODRE"_s);
        CdsNivel11.recriar(CdsNivel11.layout());
        for (Consulta linha = q; !linha.fim(); linha.proximo()) {
            CdsNivel11.acrescentar();
            CdsNivel11.definir(u"CODRE", linha.texto(u"CODRE"));
            CdsNivel11.definir(u"NOMRE", linha.texto(u"NOMRE"));
            CdsNivel11.definirInteiro(u"NIVEL", linha.inteiro(u"NIVEL"));
            CdsNivel11.gravar();
        }
        if (!CdsNivel11.vazio()) {
            m_pessoa.mostrarRelatorio(RelatorioNivel11(CdsNivel11));
            m_pessoa.mostrar(aviso(u"Corrija antes de Continuar!"_s));
            return false;
        }
    }
    return true;
}

} // namespace duduv
