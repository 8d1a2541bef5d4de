/*
 * Runs one file of a remittance from start to end. executar calls CRIAR_ARQ, which adds a row to
 * the CdsGerando registry and a matching ArquivoDaRemessa entry. It then fills the definition's
 * record set by streaming CdsGeral rows through preencher and acrescentar, and finishes with
 * Fecha_arq. Fecha_arq writes the XML through gravarXml and completes that same last registry row
 * and entry. LOG and Fecha_arq share ctx.Erro and ctx.ErroTipo: problems logged while a file is
 * open decide its status, and both CRIAR_ARQ and Fecha_arq clear them. Fecha_arq edits the
 * registry's last row, so it must follow the CRIAR_ARQ of the same file.
 */
#include "gerador.h"

#include "db/gravacao.h"
#include "sicapxml.h"
#include "valores.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace duduv {

namespace {

// How the writing of one SICAP file ended, and why it failed, in Portuguese.
struct EscritaXml {
    bool gravado = false;
    bool cancelada = false;
    ArquivoInteiro::Causa causa = ArquivoInteiro::Causa::Nenhuma;
    QString falha;
};

// The file written whole under its name or not at all (an earlier file of that name then
// stays as it was); a failure is shown, and the run goes on with the next file.
EscritaXml gravarXml(TdmGerador& g, const QString& XMLName, Cds& CDS, const RegrasEscrita& regras) {
    EscritaXml r;
    // A cancel seen before opening touches nothing on disk and shows no message.
    if (g.ctx.cancelar) {
        r.cancelada = true;
        return r;
    }
    const QString N = nomeDoRegistro(XMLName);
    // The filter is set on, or removed from, CDS itself and stays after the call, so a filter left
    // by an earlier writing never carries over.
    if (regras.registrosEscritos)
        CDS.filtrar(regras.registrosEscritos);
    else
        CDS.removerFiltro();
    ArquivoInteiro arquivo(g.ctx.PathXML + XMLName);
    try {
        if (arquivo.abrir()) {
            if (g.sonda)
                g.sonda(XMLName, TdmGerador::Momento::Durante);
            // A false result from the writer counts as a cancel: the partial output is dropped and
            // no failure message is shown.
            if (!escreverSicap(arquivo, N, CDS, regras.omitirVazios, &g.ctx.cancelar)) {
                arquivo.cancelWriting();
                r.cancelada = true;
                return r;
            }
            // gravado is true only when concluir succeeds; if abrir fails it stays false, and
            // causa and falha come from the file.
            r.gravado = arquivo.concluir();
        }
        r.causa = arquivo.causa();
        r.falha = arquivo.falha();
    } catch (const Erro& e) {
        // the device's own cause says more than the writer's
        r.causa = arquivo.causa();
        // The file's own failure text wins; the exception's message is used only when the file
        // reports none.
        r.falha = arquivo.falha().isEmpty() ? e.mensagem() : arquivo.falha();
    }
    // Reached only on failure, never on cancel, because cancels returned early.
    if (!r.gravado)
        g.pessoa().mostrar({u"Informação"_s, Icone::Informacao,
                            u"Ocorreu um erro ao gerar o arquivo XML para "_s + N + u"!"_s + u"\r"_s +
                                u"Erro: "_s + r.falha + u"\r"_s + u"Arquivo será ignorado!"_s});
    return r;
}

// Turns a write cause into the log's CORRECAO advice; every other cause, Nenhuma included, gets
// the generic advice.
QString correcaoDaFalha(ArquivoInteiro::Causa causa) {
    switch (causa) {
    case ArquivoInteiro::Causa::SemEspaco:
        return u"Libere espaço no disco ou escolha outra pasta e gere a remessa novamente."_s;
    case ArquivoInteiro::Causa::SemPermissao:
        return u"Obtenha permissão de gravação na pasta ou escolha outra pasta e gere a remessa novamente."_s;
    default:
        return u"Verifique a pasta escolhida e gere a remessa novamente."_s;
    }
}

} // namespace

// hoje defaults to the current date. Of the record sets, only cdsVer is opened here; CdsGerando
// and CdsLog are recreated when needed by CRIAR_ARQ and LOG.
TdmGerador::TdmGerador(TDM& dm, TACP& acp, Interlocutor& pessoa)
    : hoje([] { return QDate::currentDate(); }), CdsGeral(dm.nomeConexao()),
      CdsGerando(u"CdsGerando"_s, layoutGerando()), CdsLog(u"CdsLog"_s, layoutLog()),
      cdsVer(u"cdsVer"_s, {{u"CODRE"_s, 22}, {u"TIPO"_s, 1}}),
      CdsInconsistencia(u"CdsInconsistencia"_s, {{u"NEMPG"_s, 0, TipoCampo::Inteiro},
                                                 {u"GRUPO_EMP"_s, 3},
                                                 {u"CODIGO_EMP"_s, 3},
                                                 {u"VIN_TCE_EMPENHO"_s, 15},
                                                 {u"FICHA"_s, 0, TipoCampo::Inteiro},
                                                 {u"GRUPO_FICHA"_s, 3},
                                                 {u"CODIGO_FICHA"_s, 3},
                                                 {u"VINCULO_FICHA"_s, 15},
                                                 {u"VALOR"_s, 0, TipoCampo::Decimal}}),
      CdsNivel11(u"CdsNivel11"_s, {{u"CODRE"_s, 25}, {u"NOMRE"_s, 60}, {u"NIVEL"_s, 0, TipoCampo::Inteiro}}),
      m_dm(dm), m_acp(acp), m_pessoa(pessoa) {
    cdsVer.abrir();
}

const Layout& TdmGerador::layoutGerando() {
    // Built once on first call and shared by every instance; ARQUIVO's width of 20 is why the
    // whole name is kept in arquivosDaRemessa.
    static const Layout layout = {
        {u"ARQUIVO"_s, 20},
        {u"STATUS"_s, 0, TipoCampo::Inteiro},
        {u"TIPO_ARQUIVO"_s, 50},
        {u"REGISTROS"_s, 0, TipoCampo::Inteiro},
        {u"DATA"_s, 0, TipoCampo::Data},
        {u"TAMANHO"_s, 100},
    };
    return layout;
}

const Layout& TdmGerador::layoutLog() {
    static const Layout layout = {
        {u"ARQUIVO"_s, 100},
        {u"TIPOERRO"_s, 30},
        {u"PROBLEMA"_s, 255},
        {u"CORRECAO"_s, 255},
    };
    return layout;
}

// Checked in this order; "0" and an empty status both read as impeditive, and e.g. "2" gets an
// empty legend.
QString legendaDoStatus(const QString& status) {
    if (status == u"1"_s)
        return u"Arquivo Gerado com Sucesso"_s;
    if (status == u"4"_s)
        return u"Arquivo Criado com Erros Indicativos"_s;
    if (status == u"3"_s)
        return u"Arquivo sem Registros"_s;
    if (status == u"0"_s || status.isEmpty())
        return u"Arquivo Criado com Erros Impeditivos"_s;
    return {};
}

QString TdmGerador::pastaDump() {
    return QDir::toNativeSeparators(QDir::tempPath() + u"/TO/"_s);
}

// The row filter of the run's entity; none for every entity ("0").
Consulta::Filtro TdmGerador::filtroDaEntidade() {
    // An empty entity is written back into ctx as "0", so later calls see it too.
    if (ctx.Entidade.isEmpty())
        ctx.Entidade = u"0"_s;
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " reads as 12; letters raise Erro.
    const qint64 entidade = ctx.Entidade.trimmed().toLongLong(&ok);
    if (!ok)
        throw Erro(u"Entidade inválida: \""_s + ctx.Entidade + u"\"."_s);
    if (entidade == 0)
        return {};
    // Rows whose EMPRESA is empty or not a number are hidden, as are rows of other entities.
    return [entidade](const LinhaConsulta& linha) {
        bool valida = false;
        const qint64 empresa = linha.texto(u"EMPRESA").trimmed().toLongLong(&valida);
        return valida && empresa == entidade;
    };
}

void TdmGerador::SQL(const QString& T, bool FILTER) {
    // Dropped before the query so an earlier entity filter cannot hide the new rows.
    CdsGeral.removerFiltro();
    CdsGeral.abrir(T);
    if (!FILTER)
        return;
    if (Consulta::Filtro filtro = filtroDaEntidade())
        CdsGeral.filtrar(std::move(filtro));
}

void TdmGerador::CRIAR_ARQ(const QString& Tipo, const QString& arq) {
    if (ctx.cancelar)
        return;
    if (!QFileInfo(ctx.PathXML).isDir())
        QDir().mkdir(ctx.PathXML);
    ctx.Arquivo = arq;
    if (!CdsGerando.aberto())
        CdsGerando.recriar(layoutGerando());
    CdsGerando.acrescentar();
    CdsGerando.definir(u"ARQUIVO", arq);
    CdsGerando.definir(u"TIPO_ARQUIVO", Tipo);
    CdsGerando.gravar();
    // Keeps entry i aligned with registry row i. If the list is not shorter than the registry
    // after this append, the registry was recreated and the list restarts. Example: 3 rows and 1
    // entry pads to 2 entries, then appends the third.
    if (arquivosDaRemessa.size() >= CdsGerando.quantidade())
        arquivosDaRemessa.clear(); // a registry recreated since
    while (arquivosDaRemessa.size() < CdsGerando.quantidade() - 1)
        arquivosDaRemessa.append(ArquivoDaRemessa{});
    ArquivoDaRemessa novo;
    novo.arquivo = arq;
    novo.rotulo = Tipo;
    arquivosDaRemessa.append(novo);
    // Measured again in Fecha_arq as the file's seconds.
    m_relogioDoArquivo.start();
    atualizaProgressBar(0, 0, true);
    m_pessoa.processarEventos();
    // Cleared so a problem of the previous file cannot mark this one.
    ctx.Erro = false;
    ctx.ErroTipo = QChar();
}

void TdmGerador::LOG(QStringView TipoErro, const QString& Problema, const QString& correcao) {
    ctx.Erro = true;
    ctx.ErroGeral = true;
    // Only the first character counts for the flags.
    const QChar primeiro = TipoErro.isEmpty() ? QChar() : TipoErro.front();
    ctx.ErroTipo = primeiro;
    if (ctx.ErroTipoGeral != u'E')
        ctx.ErroTipoGeral = primeiro;
    if (!CdsLog.aberto())
        CdsLog.recriar(layoutLog());
    // The whole text is compared, so "Ind" leaves TIPOERRO empty although ErroTipo is 'I'.
    const QString tipo = TipoErro == u"I" ? u"Indicativo"_s : TipoErro == u"E" ? u"Impeditivo"_s : QString();
    CdsLog.acrescentar();
    CdsLog.definir(u"ARQUIVO", ctx.Arquivo);
    CdsLog.definir(u"TIPOERRO", tipo);
    CdsLog.definir(u"PROBLEMA", Problema);
    CdsLog.definir(u"CORRECAO", correcao);
    CdsLog.gravar();
}

void TdmGerador::Fecha_arq(const QString& Tipo, const QString& arquivo, qsizetype size, Cds& cds,
                           const RegrasEscrita& regras) {
    Q_UNUSED(Tipo);
    if (ctx.cancelar)
        return;
    // The dump is written before the XML, whatever the write's outcome.
    if (modoDesign) {
        // Developer aid: the record set as it went to the file.
        QDir().mkpath(pastaDump());
        try {
            cds.salvar(pastaDump() + arquivo);
        } catch (const Erro&) {
            // a dump that cannot be written must not stop the remittance
        }
    }
    const EscritaXml escrita = gravarXml(*this, arquivo, cds, regras);
    // A file that is not there has no size, and the remittance lacks it: impeditive.
    if (!escrita.gravado && !escrita.cancelada)
        LOG(u"E", u"O arquivo "_s + arquivo + u" não foi gravado: "_s + escrita.falha + u"."_s,
            correcaoDaFalha(escrita.causa));
    const qint64 bytes = escrita.gravado ? QFileInfo(ctx.PathXML + arquivo).size() : 0;
    // The row to complete is the last one, added by this file's CRIAR_ARQ.
    CdsGerando.ultimo();
    CdsGerando.editar();
    CdsGerando.definirInteiro(u"REGISTROS", size);
    CdsGerando.definirData(u"DATA", hoje());
    CdsGerando.definir(u"TAMANHO", formatarKb(bytes));
    // A problem of a kind other than "I" or "E" leaves the status empty.
    int status = !ctx.Erro ? 1 : ctx.ErroTipo == u'I' ? 4 : ctx.ErroTipo == u'E' ? 0 : -1;
    // No records gives 3, even when problems were logged.
    if (size == 0)
        status = 3;
    if (status >= 0)
        CdsGerando.definirInteiro(u"STATUS", status);
    CdsGerando.gravar();
    ctx.Erro = false;

    // The entry is completed only when the last one is this file. The hash is read back from the
    // written file on disk.
    if (!arquivosDaRemessa.isEmpty() && arquivosDaRemessa.last().arquivo == arquivo) {
        ArquivoDaRemessa& a = arquivosDaRemessa.last();
        a.registros = size;
        if (status >= 0)
            a.status = status;
        a.segundos =
            m_relogioDoArquivo.isValid() ? static_cast<double>(m_relogioDoArquivo.elapsed()) / 1000.0 : 0.0;
        a.terminado = true;
        if (escrita.gravado) {
            a.caminho = ctx.PathXML + arquivo;
            a.bytes = bytes;
            QFile gravado(a.caminho);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (gravado.open(QIODevice::ReadOnly) && hash.addData(&gravado))
                a.sha256 = hash.result().toHex();
        }
    }
}

bool TdmGerador::GerarXML(const QString& Caminho, const QString& XMLName, Cds& CDS,
                          const RegrasEscrita& regras) {
    // Only writes, and shows a message on failure: no registry row, log entry or status.
    Q_UNUSED(Caminho); // the file always goes to PathXML
    return gravarXml(*this, XMLName, CDS, regras).gravado;
}

void TdmGerador::defineCaminhoCSV(const QString& NomePasta) {
    QString base = ctx.Caminho;
    const QChar sep = Instalacao::separadorLocal();
    // A base already ending in either separator is used as it is; otherwise one is added, so
    // "saida" and "saida" plus a separator give the same path.
    if (!base.endsWith(sep) && !base.endsWith(u'\\'))
        base += sep;
    ctx.PathXML = base + NomePasta;
}

// -99 leaves a value unchanged and position -1 fills the bar. Example: (-99, 12, false) only sets
// passos to 12. With incr1 both numbers are ignored.
void TdmGerador::atualizaProgressBar(int posicao, int total, bool incr1) {
    if (incr1) {
        ++tela.concluidos;
    } else {
        if (posicao != -99)
            tela.concluidos = posicao == -1 ? tela.passos : posicao;
        if (total != -99)
            tela.passos = total;
    }
    m_pessoa.progresso(tela.concluidos, tela.passos);
}

void TdmGerador::executar(const Definicao& d) {
    if (ctx.cancelar)
        return;
    if (sonda)
        sonda(d.arquivo, Momento::Antes);
    CRIAR_ARQ(ctx.Tipo_Arq, d.arquivo);
    Cds& cds = m_acp.conjunto(d.conjunto);
    cds.recriar(d.layout());
    if (d.preparar)
        d.preparar(*this);
    // A definition's own preencher replaces the standard loop.
    const bool completo = d.preencher ? d.preencher(*this, cds) : preencher(d, cds);
    // Stopping here leaves the registry row without count, date or status, and the entry
    // unfinished.
    if (!completo || ctx.cancelar)
        return;
    cds.gravar();
    Fecha_arq(ctx.Tipo_Arq, d.arquivo, cds.quantidade(), cds, d.escrita);
    if (sonda)
        sonda(d.arquivo, Momento::Depois);
}

void TdmGerador::acrescentar(Cds& cds, const Definicao& d, const Linha& linha) {
    cds.acrescentar();
    try {
        for (int i = 0; i < d.elementos.size(); ++i) {
            const Elemento& e = d.elementos[i];
            const std::optional<QString> valor = e.fonte.valor(linha);
            // An absent value leaves the field as the new record has it.
            if (!valor)
                continue;
            if (e.tipo == kComoEsta) {
                cds.definir(e.nome, *valor);
                continue;
            }
            // For "V" the argument is the number of decimals and the field's width does not
            // cut; an integer field takes the digits as they are.
            cds.definir(e.nome, Ret(QStringView(&e.tipo, 1), *valor, e.argumento));
        }
        if (d.verificar)
            d.verificar(linha);
    } catch (...) {
        cds.cancelar();
        throw;
    }
    cds.gravar();
}

// The definition loop: the file's statement, a record per row, and every value that cannot
// be formatted named in one message, so one round of corrections fixes them all.
bool TdmGerador::preencher(const Definicao& d, Cds& cds) {
    const Comando comando = d.comando(ctx);
    // Each distinct message counts once. Example: 25 distinct messages list 20 and end with "... e
    // mais 5 valores inválidos.".
    constexpr int kMaximoNomeados = 20;
    QStringList invalidos;
    QSet<QString> vistos;
    int outros = 0;
    // The rows go into the records as they are fetched, so a large result is never held
    // whole beside its records.
    CdsGeral.removerFiltro();
    if (comando.filtrar)
        if (Consulta::Filtro filtro = filtroDaEntidade())
            CdsGeral.filtrar(std::move(filtro));
    CdsGeral.percorrer(comando.texto, [&] {
        const Linha linha(*this, CdsGeral, cds);
        try {
            if (!d.incluir || d.incluir(linha))
                acrescentar(cds, d, linha);
        } catch (const ErroConversao& e) {
            if (!vistos.contains(e.mensagem())) {
                vistos.insert(e.mensagem());
                if (invalidos.size() < kMaximoNomeados)
                    invalidos << e.mensagem();
                else
                    ++outros;
            }
        }
        return !ctx.cancelar;
    });
    // A cancel returns false without raising, even when invalid values were collected.
    if (ctx.cancelar)
        return false;
    if (!invalidos.isEmpty()) {
        QString mensagem = invalidos.join(u'\r');
        if (outros > 0)
            mensagem += u"\r... e mais "_s + QString::number(outros) +
                        (outros == 1 ? u" valor inválido."_s : u" valores inválidos."_s);
        throw ErroConversao(mensagem);
    }
    return true;
}

} // namespace duduv
