// The generation run: the request, period, remembered choices, pre-checks, preparation, the
// schedule and closing.
#include "autoverificacao.h"
#include "db/gravacao.h"
#include "exclusividade.h"
#include "gerador.h"
#include "historico.h"
#include "pacote.h"
#include "preverificacoes.h"
#include "relatorios.h"
#include "valores.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace duduv {
QString TdmGerador::arquivoLog() const {
    return m_dm.instalacao().pastaPrograma() + u"LOG_ZENTA.XML"_s;
}

void TdmGerador::salvarLog() {
    // The new log takes the old one's place in one rename: a failure leaves the previous
    // log whole, never a missing or half-written one.
    if (CdsLog.aberto()) {
        const QString falha = ArquivoInteiro::gravar(arquivoLog(), CdsLog.pacoteXml());
        if (!falha.isEmpty())
            throw Erro(u"Não foi possível substituir o arquivo de log "_s +
                       QDir::toNativeSeparators(arquivoLog()) + u": "_s + falha + u"."_s);
        return;
    }
    QFile anterior(arquivoLog());
    if (anterior.exists() && !anterior.remove()) {
        const QString pasta = QFileInfo(arquivoLog()).absolutePath();
        const QString causa = !QFileInfo(pasta).isWritable()
                                  ? u"sem permissão de gravação na pasta "_s + QDir::toNativeSeparators(pasta)
                                  : u"o sistema respondeu \""_s + anterior.errorString() + u"\""_s;
        throw Erro(u"Não foi possível substituir o arquivo de log "_s +
                   QDir::toNativeSeparators(arquivoLog()) + u": "_s + causa + u"."_s);
    }
}

bool TdmGerador::carregarLog() {
    const QString arquivo =
        Instalacao::localizarArquivo(m_dm.instalacao().pastaPrograma(), u"LOG_ZENTA.XML"_s);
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

void TdmGerador::definirPedido(const PedidoGeracao& pedido) {
    const QString ano = m_dm.consultar(u"SELECT MEXER FROM CADCLI"_s).texto(u"MEXER").trimmed();
    const Periodo periodo = periodoDaReferencia(pedido.referencia, ano);
    ctx.Bim = pedido.referencia;
    ctx.Ano = ano;
    ctx.Entidade = QString::number(pedido.entidade);
    ctx.Caminho = pedido.pasta;
    if (ctx.Bim != u"00"_s) {
        ctx.Mes1 = periodo.Mes1;
        ctx.Mes2 = periodo.Mes2;
        ctx.dtini = periodo.dtini;
        ctx.dtfim = periodo.dtfim;
    }
}

QString TdmGerador::segundoRotulo(const QString& bim) {
    if (bim == u"00"_s)
        return u"Orçamento"_s;
    if (fechamento(bim))
        return bim + u"ª Remessa"_s;
    return bim + u"º Bimestre"_s;
}

void TdmGerador::prepararRemessa() {
    ctx.Pasta = ctx.Bim == u"00"_s ? u"ORC_INICIAL"_s : u"BIM"_s + ctx.Bim + ctx.Ano;
    ctx.Pasta += Instalacao::separadorLocal();
    defineCaminhoCSV(ctx.Pasta);
    ctx.Tipo_Arq = fechamento(ctx.Bim) ? ctx.Bim + u"ª Remessa"_s : u"Relacional"_s;
    ctx.FiltraEntidade = ctx.Bim != u"08"_s;
    ctx.ZENTA_NEMPG_ENVIO =
        m_dm.consultar(u"SELECT ZENTA_NEMPG_ENVIO FROM CADCLI"_s).texto(u"ZENTA_NEMPG_ENVIO");
}

namespace {

// The earlier bimesters of the run's exercise and entity as the history kept them: the
// files of each package that the self-check across files reads, unpacked into `pasta`; then
// the remittance folders beside the run's own, which stand in for a bimester the history
// lacks or whose package does not read.
QStringList remessasDoHistorico(TdmGerador& g, const QString& ano, const QString& bim, qint64 entidade,
                                const QString& pastaDaRemessa, const QTemporaryDir& pasta) {
    QStringList pastas;
    try {
        const Historico historico = Historico::daInstalacao(g.dm().instalacao());
        for (const ExecucaoRegistrada& e : historico.anteriores(ano, entidade, bim)) {
            if (!pasta.isValid())
                break;
            try {
                if (!QFileInfo::exists(e.caminhoPacote()))
                    continue;
                // One file at a time, a block at a time: only the compressed package is held.
                const LeitorDePacote pacote(e.caminhoPacote());
                const QString destino = pasta.filePath(e.nome);
                QDir().mkpath(destino);
                bool inteira = true;
                for (const ArquivoDoManifesto& a : pacote.manifesto().arquivos) {
                    const Etapa* etapa = nullptr;
                    for (const Etapa& c : g.cronograma())
                        if (c.arquivo().compare(a.arquivo, Qt::CaseInsensitive) == 0)
                            etapa = &c;
                    const bool lida = etapa && (etapa->fase == Fase::Cabecalho ||
                                                etapa->definicao->indice(u"numeroEmpenho") >= 0);
                    if (!lida)
                        continue;
                    QFile f(QDir(destino).filePath(a.arquivo));
                    inteira = inteira && f.open(QIODevice::WriteOnly);
                    pacote.ler(a.arquivo, [&](QByteArrayView bloco) {
                        inteira = inteira && f.write(bloco.data(), bloco.size()) == bloco.size();
                    });
                }
                if (inteira)
                    pastas << destino;
            } catch (const Erro&) {
                // a damaged package: the folder beside, if it is there, stands in
            }
        }
    } catch (const Erro&) {
        // no history to read: the folders beside
    }
    return pastas + remessasVizinhas(pastaDaRemessa);
}

} // namespace

Autoverificacao TdmGerador::verificarPasta(const QString& pasta, const QString& bim, qint64 entidade,
                                           const QString& ano) {
    if (remessasAnteriores) {
        // the caller's own list, as the run's
        const Contexto antes = ctx;
        ctx.PathXML = pasta;
        ctx.Bim = bim;
        ctx.Ano = ano;
        const QStringList anteriores = remessasAnteriores(*this);
        ctx = antes;
        return verificarRemessa(m_cronograma, {pasta, bim, anteriores});
    }
    QTemporaryDir desempacotadas;
    return verificarRemessa(m_cronograma,
                            {pasta, bim, remessasDoHistorico(*this, ano, bim, entidade, pasta, desempacotadas)});
}

Autoverificacao TdmGerador::verificarRemessaGerada(const PedidoGeracao& pedido) {
    const QString ano = m_dm.consultar(u"SELECT MEXER FROM CADCLI"_s).texto(u"MEXER").trimmed();
    const QString sub = pedido.referencia == u"00"_s ? u"ORC_INICIAL"_s : u"BIM"_s + pedido.referencia + ano;
    return verificarPasta(QDir(pedido.pasta).filePath(sub), pedido.referencia, pedido.entidade, ano);
}

TdmGerador::Desfecho TdmGerador::Gerar(const PedidoGeracao& pedido) {
    // 1. Progress and cancel flag.
    const QDateTime inicio = QDateTime::currentDateTime();
    guarda = {};
    atualizaProgressBar(0, 0, false);
    ctx.cancelar = false;

    // One run at a time: held until the run returns, dropped by the system if it crashes.
    const GeracaoExclusiva exclusiva(m_dm, pedido.entidade, pedido.referencia);
    if (!exclusiva.obtida()) {
        m_pessoa.mostrar({u"Atenção"_s, Icone::Aviso, exclusiva.recusa()});
        return Desfecho::Recusado;
    }

    // 2. The request and its period.
    definirPedido(pedido);
    atualizaProgressBar(-99, periodoDaReferencia(ctx.Bim, ctx.Ano).passos, false);

    // 3. The person's choices, remembered in the data folder.
    gravarLembranca(m_dm, pedido.pasta, posicaoDaEntidade(listaEntidades(m_dm), pedido.entidade));

    // 4. The run's log state.
    if (CdsLog.aberto())
        CdsLog.esvaziar();
    ctx.Erro = false;
    ctx.ErroGeral = false;
    ctx.ErroTipoGeral = QChar();

    // 5. Pre-checks: the first that fails stops the run.
    if (!passaPreVerificacoes(*this))
        return Desfecho::Interrompido;

    // 6. Preparation.
    ACERTA_ERRO();
    prepararRemessa();
    CdsGerando.recriar(layoutGerando());
    arquivosDaRemessa.clear();

    // 7. The schedule; 8. closing; 9. the diary lock, also after a cancel.
    autoverificacao.reset();
    executarCronograma();
    const bool cancelado = ctx.cancelar;
    if (!cancelado) {
        // Every step done: the bar full, whatever the schedule holds.
        atualizaProgressBar(-1, -99, false);
        // The package is compressed on another core while the folder is read back.
        PacoteEmPreparo pacote(*this, inicio);
        // The folder read back as it will leave, before the log is saved: its findings are
        // entries of the log.
        autoverificacao = verificarPasta(ctx.PathXML, ctx.Bim, pedido.entidade, ctx.Ano);
        registrarNoLog(*this, *autoverificacao);
        // A log file that cannot be saved costs only itself: the closing goes on.
        try {
            salvarLog();
        } catch (const Erro& e) {
            m_pessoa.mostrar({u"Aviso"_s, Icone::Aviso,
                              e.mensagem() +
                                  u"\rO botão \"Log de Erros\" não mostrará os problemas desta "
                                  u"geração; o relatório a seguir pode ser impresso ou salvo agora."_s});
        }
        // The package and the run's entry in the history; a failure of either is said and
        // costs only itself.
        guardarRemessa(*this, pedido, inicio, false, &pacote);
        if (!ctx.ErroGeral) {
            m_pessoa.mostrar({u"Informação"_s, Icone::Informacao, u"Arquivos gerados com sucesso!"_s});
        } else {
            m_pessoa.mostrar({u"Aviso"_s, Icone::Aviso,
                              ctx.ErroTipoGeral == u'I' ? u"Arquivos gerados com erros Indicativos!"_s
                                                        : u"Arquivos gerados com erros Impeditivos!"_s});
            m_pessoa.mostrarRelatorio(RelatorioLog(CdsLog));
        }
    }
    if (cancelado)
        guardarRemessa(*this, pedido, inicio, true);
    if (!ctx.dtfim.isEmpty())
        TRAVA_DIARIO(dataDoPeriodo(ctx.dtfim));
    return cancelado ? Desfecho::Cancelado : Desfecho::Gerado;
}

void TdmGerador::executarCronograma() {
    const QString& bim = ctx.Bim;
    std::vector<const Etapa*> etapas;
    for (const Etapa& e : m_cronograma)
        if (e.referencias.contains(bim))
            etapas.push_back(&e);
    std::stable_sort(etapas.begin(), etapas.end(),
                     [](const Etapa* a, const Etapa* b) { return a->ordem < b->ordem; });
    auto rodar = [&](auto&& incluida) {
        for (const Etapa* e : etapas)
            if (incluida(*e) && !ctx.cancelar)
                executar(*e->definicao);
    };

    rodar([](const Etapa& e) { return e.fase == Fase::Cadastros; });

    // The accounting and execution files carry the second label; the closing remittances
    // write them in an order of their own.
    ctx.Tipo_Arq = segundoRotulo(bim);
    if (fechamento(bim)) {
        std::vector<const Etapa*> doFechamento;
        for (const Etapa* e : etapas)
            if (e->ordemFechamento >= 0)
                doFechamento.push_back(e);
        std::stable_sort(doFechamento.begin(), doFechamento.end(), [](const Etapa* a, const Etapa* b) {
            return a->ordemFechamento < b->ordemFechamento;
        });
        for (const Etapa* e : doFechamento)
            if (!ctx.cancelar)
                executar(*e->definicao);
    } else {
        rodar([](const Etapa& e) { return e.fase == Fase::Contabil || e.fase == Fase::Execucao; });
    }

    rodar([](const Etapa& e) { return e.fase == Fase::Cabecalho; });
}

} // namespace duduv
