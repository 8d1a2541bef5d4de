/*
 * Keeps a history of generation runs on disk, one folder per run under the history folder, and
 * closes each run by writing its package and recording it there. registrar writes a run's files
 * into a dot-prefixed temporary folder, renames it into place, then calls podar to trim the oldest
 * runs beyond the bound. ler rebuilds an entry from EXECUCAO.json, falling back to what the
 * folder's name tells when that file is missing or unreadable. listar reads every visible folder
 * and sorts the entries newest first, and ultima, anteriorA and anteriores pick complete runs from
 * that list. guardarRemessa takes the package from a PacoteEmPreparo, writes it beside the
 * remittance folder when the request calls for it, then hands a Registro to registrar, catching
 * its Erro.
 */
#include "historico.h"

#include "db/conexao.h"
#include "db/erros.h"
#include "db/gravacao.h"
#include "db/ini.h"
#include "db/instalacao.h"
#include "gerador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

const QString kExecucao = u"EXECUCAO.json"_s;
const QString kLog = u"LOG_ZENTA.XML"_s;
const QString kPacote = u"REMESSA.zip"_s;
// A folder being written; never listed, and removed when a write fails.
const QString kPrefixoTemporario = u".gravando-"_s;
// Nineteen characters at millisecond resolution; pelosNomes cuts the start back to this length,
// which drops a "-2" collision suffix.
const QString kFormatoMomento = u"yyyyMMdd-HHmmss-zzz"_s;

// `ok` only tells whether the file opened; a file that opens but is empty gives empty bytes with
// ok set to true.
QByteArray lerArquivo(const QString& caminho, bool* ok = nullptr) {
    QFile f(caminho);
    const bool aberto = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = aberto;
    return aberto ? f.readAll() : QByteArray();
}

// Exercise, reference, entity padded to five digits, then the start, joined by underscores; for
// example, entity 42 becomes "00042", so names of one exercise and reference sort by entity.
QString nomeDaExecucao(const Historico::Registro& r) {
    return r.exercicio + u"_"_s + r.referencia + u"_"_s +
           QString::number(r.entidade).rightJustified(5, u'0') + u"_"_s + r.inicio.toString(kFormatoMomento);
}

// The reference, entity, exercise and start a folder's name gives, for an entry whose
// outcome file does not read.
void pelosNomes(ExecucaoRegistrada& e) {
    // Fewer than four parts leaves every field at its default, so only the name identifies the
    // entry.
    const QStringList partes = e.nome.split(u'_');
    if (partes.size() < 4)
        return;
    e.exercicio = partes[0];
    e.referencia = partes[1];
    // A part that is not a number gives entity 0.
    e.entidade = partes[2].toLongLong();
    e.inicio = QDateTime::fromString(partes[3].left(kFormatoMomento.size()), kFormatoMomento);
}

// Orders newest start first, then by descending name, so "X-3" comes before "X-2" and "X-2" before
// "X" when starts are equal.
bool maisNova(const ExecucaoRegistrada& a, const ExecucaoRegistrada& b) {
    if (a.inicio != b.inicio)
        return a.inicio > b.inicio;
    return a.nome > b.nome;
}

} // namespace

QString ExecucaoRegistrada::caminhoPacote() const {
    return QDir(pasta).filePath(kPacote);
}
QString ExecucaoRegistrada::caminhoLog() const {
    return QDir(pasta).filePath(kLog);
}
QString ExecucaoRegistrada::caminhoManifesto() const {
    return QDir(pasta).filePath(QString::fromUtf16(kNomeManifesto));
}

// The message tells apart a generated run whose package is gone from a run that never produced
// one. The qualified call reaches the free function rather than this member.
Pacote ExecucaoRegistrada::lerPacote() const {
    if (!QFileInfo::exists(caminhoPacote()))
        throw Erro(u"A execução "_s + nome + u" do histórico não guardou o pacote dos arquivos"_s +
                   (desfecho == u"gerado"_s ? u" (ele foi apagado)."_s : u" (a geração não terminou)."_s));
    return duduv::lerPacote(caminhoPacote());
}

// A bound below 1 is raised to 1.
Historico::Historico(QString pasta, int manter) : m_pasta(std::move(pasta)), m_manter(std::max(1, manter)) {}

Historico Historico::daInstalacao(const Instalacao& inst) {
    // The program's own settings, beside the history: not the exercise's data folder, so a
    // new year keeps them.
    const IniFile ini = IniFile::ler(Instalacao::localizarArquivo(inst.pastaPrograma(), u"DUDUV.INI"_s));
    // Used unless "PASTA" is set.
    QString pasta = inst.pastaPrograma() + u"historico"_s;
    const QString escolhida = ini.valor(u"HISTORICO", u"PASTA").trimmed();
    if (!escolhida.isEmpty())
        pasta = QDir(inst.pastaPrograma()).filePath(escolhida);
    bool ok = false;
    const int n = ini.valor(u"HISTORICO", u"MANTER").trimmed().toInt(&ok);
    // A missing, non-numeric, zero or negative "MANTER" falls back to kManterPadrao.
    return Historico(pasta, ok && n > 0 ? n : kManterPadrao);
}

ExecucaoRegistrada Historico::ler(const QString& nome) const {
    ExecucaoRegistrada e;
    e.nome = nome;
    e.pasta = QDir(m_pasta).filePath(nome);
    // The name's fields are filled before any read, so a damaged entry still filters and sorts by
    // them.
    pelosNomes(e);
    bool ok = false;
    const QByteArray bytes = lerArquivo(QDir(e.pasta).filePath(kExecucao), &ok);
    if (!ok) {
        e.defeito = u"falta o arquivo "_s + kExecucao;
        return e;
    }
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
    const QJsonObject o = doc.object();
    // A non-object document yields an empty object, so it fails the string checks and is marked
    // damaged.
    if (doc.isNull() || !o.value(u"referencia").isString() || !o.value(u"desfecho").isString()) {
        e.defeito = u"o arquivo "_s + kExecucao + u" está danificado"_s;
        return e;
    }
    e.execucao = o;
    e.referencia = o.value(u"referencia").toString();
    e.entidade = o.value(u"entidade").toInteger();
    e.exercicio = o.value(u"exercicio").toString();
    e.inicio = QDateTime::fromString(o.value(u"inicio").toString(), Qt::ISODateWithMs);
    e.fim = QDateTime::fromString(o.value(u"fim").toString(), Qt::ISODateWithMs);
    e.desfecho = o.value(u"desfecho").toString();
    e.problemas = o.value(u"problemas").toString();
    e.versao = o.value(u"versao").toString();
    e.pastaRemessa = o.value(u"pastaRemessa").toString();
    e.pacote = o.value(u"pacote").toString();
    // Only the count of registry rows is kept; the rows stay in `execucao`.
    e.arquivos = o.value(u"arquivos").toArray().size();
    // Only a generated run must have its package and manifest; a cancelled run is written without
    // either and is not marked damaged for that.
    if (e.desfecho == u"gerado"_s) {
        if (!QFileInfo::exists(e.caminhoPacote()))
            e.defeito = u"falta o pacote "_s + kPacote;
        else if (!QFileInfo::exists(e.caminhoManifesto()))
            e.defeito = u"falta o manifesto "_s + QString::fromUtf16(kNomeManifesto);
    }
    return e;
}

QList<ExecucaoRegistrada> Historico::listar(const QString& referencia, std::optional<qint64> entidade) const {
    QList<ExecucaoRegistrada> lista;
    const QStringList nomes = QDir(m_pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& nome : nomes) {
        // Skips temporary ".gravando-" folders and any other hidden folder.
        if (nome.startsWith(u'.'))
            continue;
        // Every folder is read in full before the filters apply, so listing costs grow with the
        // whole history.
        ExecucaoRegistrada e = ler(nome);
        if (!referencia.isEmpty() && e.referencia != referencia)
            continue;
        if (entidade && e.entidade != *entidade)
            continue;
        lista.append(std::move(e));
    }
    std::sort(lista.begin(), lista.end(), maisNova);
    return lista;
}

std::optional<ExecucaoRegistrada> Historico::carregar(const QString& nome) const {
    // Rejects names that are empty, hidden or temporary, that contain a separator, or that start
    // with "..", so only direct child folders load.
    if (nome.isEmpty() || nome.startsWith(u'.') || nome.contains(u'/') || nome.contains(u'\\') ||
        !QFileInfo(QDir(m_pasta).filePath(nome)).isDir())
        return std::nullopt;
    return ler(nome);
}

std::optional<ExecucaoRegistrada> Historico::ultima(const QString& referencia, qint64 entidade,
                                                    const QString& exceto) const {
    // The list is newest first, so the first complete entry found is the latest one.
    for (const ExecucaoRegistrada& e : listar(referencia, entidade))
        if (e.nome != exceto && e.completa())
            return e;
    return std::nullopt;
}

std::optional<ExecucaoRegistrada> Historico::anteriorA(const ExecucaoRegistrada& execucao) const {
    // maisNova(execucao, e) holds only for runs older than `execucao`, so the first match is the
    // run just before it, of any exercise.
    for (const ExecucaoRegistrada& e : listar(execucao.referencia, execucao.entidade))
        if (e.nome != execucao.nome && e.completa() && maisNova(execucao, e))
            return e;
    return std::nullopt;
}

QList<ExecucaoRegistrada> Historico::anteriores(const QString& exercicio, qint64 entidade,
                                                const QString& referencia) const {
    QMap<QString, ExecucaoRegistrada> porReferencia;
    for (const ExecucaoRegistrada& e : listar({}, entidade))
        if (e.completa() && e.exercicio == exercicio && e.referencia < referencia &&
            !porReferencia.contains(e.referencia))
            porReferencia.insert(e.referencia, e); // newest first: the first met is the latest
    return porReferencia.values();
}

ExecucaoRegistrada Historico::registrar(const Registro& r) const {
    const QString onde = QDir::toNativeSeparators(m_pasta);
    // The permission note is added only when the history folder's parent is not writable.
    if (!QDir().mkpath(m_pasta))
        throw Erro(u"não foi possível criar a pasta do histórico "_s + onde +
                   (QFileInfo(QFileInfo(m_pasta).absolutePath()).isWritable()
                        ? QString()
                        : u" (sem permissão de gravação)"_s));
    QDir base(m_pasta);
    QString nome = nomeDaExecucao(r);
    // Two runs in the same millisecond (or a clock set back) still get folders of their own.
    for (int n = 2; base.exists(nome); ++n)
        nome = nomeDaExecucao(r) + u"-"_s + QString::number(n);
    const QString temporaria = kPrefixoTemporario + nome;
    // Clears a temporary folder left behind by an earlier failed write under the same name.
    QDir(base.filePath(temporaria)).removeRecursively();
    if (!base.mkdir(temporaria))
        throw Erro(u"sem permissão de gravação na pasta do histórico "_s + onde);
    const QDir pasta(base.filePath(temporaria));
    auto desfazer = [&] { QDir(base.filePath(temporaria)).removeRecursively(); };
    QList<std::pair<QString, QByteArray>> arquivos = {
        {kExecucao, QJsonDocument(r.execucao).toJson(QJsonDocument::Indented)}, {kLog, r.log}};
    // The manifest and package files are written only when they have bytes; a cancelled run's
    // folder holds just EXECUCAO.json and the log.
    if (!r.manifesto.isEmpty())
        arquivos.append({QString::fromUtf16(kNomeManifesto), r.manifesto});
    if (!r.pacote.isEmpty())
        arquivos.append({kPacote, r.pacote});
    for (const auto& [arquivo, bytes] : arquivos) {
        const QString falha = ArquivoInteiro::gravar(pasta.filePath(arquivo), bytes);
        if (!falha.isEmpty()) {
            desfazer();
            throw Erro(falha);
        }
    }
    // Until this rename the folder keeps its dot prefix, so listar and carregar never see a partly
    // written run.
    if (!base.rename(temporaria, nome)) {
        desfazer();
        throw Erro(u"não foi possível dar o nome "_s + nome + u" à pasta da execução em "_s + onde);
    }
    // The new run is protected from trimming. Removal failures are not reported from here.
    podar(nome);
    // Read back so the caller gets the same view listar would give.
    return ler(nome);
}

QStringList Historico::podar(const QString& guardada) const {
    QList<ExecucaoRegistrada> todas = listar();
    if (todas.size() <= m_manter)
        return {};
    // The latest complete run of each exercise, reference and entity stays.
    QSet<QString> vistas;
    QSet<QString> protegidas = {guardada};
    // Newest first, so the first complete run met for each key is the latest one of that exercise,
    // reference and entity.
    for (const ExecucaoRegistrada& e : todas) {
        const QString chave = e.exercicio + u'|' + e.referencia + u'|' + QString::number(e.entidade);
        if (e.completa() && !vistas.contains(chave)) {
            vistas.insert(chave);
            protegidas.insert(e.nome);
        }
    }
    QStringList falhas;
    qsizetype restantes = todas.size();
    // Walks from the oldest and stops once the count reaches the bound. Protected runs are counted
    // but skipped; with a bound of 3 and five runs whose two oldest are unprotected, both go and
    // the loop ends.
    for (auto it = todas.crbegin(); it != todas.crend() && restantes > m_manter; ++it) {
        if (protegidas.contains(it->nome))
            continue;
        if (QDir(it->pasta).removeRecursively())
            --restantes;
        else
            falhas << it->pasta;
    }
    return falhas;
}

namespace {
QString parametrosDoGerador(const Instalacao& inst) {
    // ZENTAPARAM.INI is searched for in the folder that RetornaCaminho gives for "D".
    return Instalacao::localizarArquivo(inst.RetornaCaminho(u"D"), u"ZENTAPARAM.INI"_s);
}
} // namespace

bool pacoteLembrado(const Instalacao& inst) {
    try {
        // Only "S", after trimming, counts; any Erro while reading counts as not remembered.
        return IniFile::ler(parametrosDoGerador(inst)).valor(u"PZENTA", u"PACOTE").trimmed() == u"S"_s;
    } catch (const Erro&) {
        return false;
    }
}

QString lembrarPacote(const Instalacao& inst, bool pacote) {
    try {
        const QString arquivo = parametrosDoGerador(inst);
        IniFile ini = IniFile::ler(arquivo);
        ini.definir(u"PZENTA"_s, u"PACOTE"_s, pacote ? u"S"_s : u"N"_s);
        // Returns the failure from saving, or from reading through the catch below; empty means
        // saved.
        return ini.gravar(arquivo);
    } catch (const Erro& e) {
        return e.mensagem();
    }
}

// ---------------------------------------------------------------------------------------

namespace {

QString textoDoDesfecho(bool cancelada) {
    return cancelada ? u"cancelado"_s : u"gerado"_s;
}

QString problemasDoRun(const Contexto& ctx) {
    // No general error gives an empty string; an error type other than 'E' or 'I' also gives an
    // empty string.
    if (!ctx.ErroGeral)
        return {};
    return ctx.ErroTipoGeral == u'E'   ? u"Impeditivo"_s
           : ctx.ErroTipoGeral == u'I' ? u"Indicativo"_s
                                       : QString();
}

// The registry's rows with each file's whole name, as duduv-gerar's JSON gives them.
QJsonArray registroDaRemessa(TdmGerador& g) {
    QJsonArray linhas;
    Cds& cds = g.CdsGerando;
    // A closed dataset gives an empty array. Reading moves the dataset's cursor to its end.
    if (!cds.aberto())
        return linhas;
    qsizetype i = 0;
    for (cds.primeiro(); !cds.fim(); cds.proximo(), ++i) {
        QJsonObject o;
        for (const Campo& c : cds.layout())
            o.insert(c.nome, cds.texto(c.nome));
        // Rows are matched to written files by position; rows past the end of arquivosDaRemessa
        // carry only the dataset's fields.
        if (i < g.arquivosDaRemessa.size()) {
            const ArquivoDaRemessa& a = g.arquivosDaRemessa[i];
            o.insert(u"ARQUIVO"_s, a.arquivo);
            o.insert(u"bytes"_s, a.bytes);
            o.insert(u"sha256"_s, QString::fromLatin1(a.sha256));
            o.insert(u"segundos"_s, a.segundos);
        }
        linhas.append(o);
    }
    return linhas;
}

} // namespace

PacoteEmPreparo::PacoteEmPreparo(const TdmGerador& g, const QDateTime& inicio)
    : m_manifesto(manifestoDaRemessa(g, inicio, QDateTime::currentDateTime())), m_fim(m_manifesto.fim) {
    // Reading and compressing the folder touches nothing of the run but its files.
    m_pacote = std::async(std::launch::async, [manifesto = m_manifesto, pasta = g.ctx.PathXML] {
        return montarPacote(manifesto, pasta);
    });
}

QByteArray PacoteEmPreparo::receber(QString& falha) {
    try {
        // get() rethrows what montarPacote raised and may be called only once for this future.
        return m_pacote.get();
    } catch (const Erro& e) {
        falha = e.mensagem();
    } catch (const std::exception& e) {
        falha = QString::fromLocal8Bit(e.what());
    }
    return {};
}

void guardarRemessa(TdmGerador& g, const PedidoGeracao& pedido, const QDateTime& inicio, bool cancelada,
                    PacoteEmPreparo* emPreparo) {
    // Cleared first, so outcomes of an earlier run never carry over.
    g.guarda = {};
    std::optional<PacoteEmPreparo> aqui;
    // A complete run that did not start a package builds one here; `aqui` keeps it alive until the
    // function returns.
    if (!emPreparo && !cancelada)
        emPreparo = &aqui.emplace(g, inicio);
    // A cancelled run without a package ends now.
    const QDateTime fim = emPreparo ? emPreparo->fim() : QDateTime::currentDateTime();
    const Manifesto manifesto = emPreparo ? emPreparo->manifesto() : manifestoDaRemessa(g, inicio, fim);
    const bool impeditivos = g.ctx.ErroGeral && g.ctx.ErroTipoGeral == u'E';

    // The package is made once; the history keeps it for every complete run.
    QByteArray pacote;
    QString semPacote;
    if (!cancelada)
        pacote = emPreparo->receber(semPacote);

    const bool devido = !cancelada && (pedido.pacote == PedidoPacote::Sempre ||
                                       (pedido.pacote == PedidoPacote::SemImpeditivos && !impeditivos));
    if (devido) {
        const QString destino = caminhoDoPacote(g.ctx.PathXML);
        // A failed build skips writing, and the build's failure becomes the message shown.
        if (semPacote.isEmpty())
            semPacote = ArquivoInteiro::gravar(destino, pacote);
        if (semPacote.isEmpty()) {
            g.guarda.pacote = destino;
        } else {
            g.guarda.semPacote = u"O pacote "_s + QDir::toNativeSeparators(destino) + u" não foi gerado: "_s +
                                 semPacote + u"."_s;
            g.pessoa().mostrar(
                {u"Aviso"_s, Icone::Aviso,
                 g.guarda.semPacote + u"\rOs arquivos da remessa estão na pasta, inteiros."_s});
        }
    } else if (!cancelada && pedido.pacote == PedidoPacote::SemImpeditivos && impeditivos) {
        g.guarda.semPacote = u"O pacote não foi gerado: a remessa tem problemas impeditivos."_s;
    }

    Historico::Registro r;
    r.referencia = g.ctx.Bim;
    r.exercicio = g.ctx.Ano;
    r.entidade = pedido.entidade;
    r.inicio = inicio;
    r.execucao = QJsonObject{
        {u"formato"_s, 1},
        {u"referencia"_s, g.ctx.Bim},
        {u"entidade"_s, pedido.entidade},
        {u"exercicio"_s, g.ctx.Ano},
        {u"inicio"_s, inicio.toString(Qt::ISODateWithMs)},
        {u"fim"_s, fim.toString(Qt::ISODateWithMs)},
        {u"desfecho"_s, textoDoDesfecho(cancelada)},
        {u"problemas"_s, problemasDoRun(g.ctx)},
        {u"versao"_s, QStringLiteral(DUDUV_VERSAO)},
        {u"pastaRemessa"_s, g.ctx.PathXML},
        {u"pacote"_s, g.guarda.pacote},
        {u"semPacote"_s, g.guarda.semPacote.isEmpty() ? semPacote : g.guarda.semPacote},
        {u"arquivos"_s, registroDaRemessa(g)},
    };
    Cds log = Cds(u"CdsLog"_s, TdmGerador::layoutLog());
    // Without an open log, an empty log with the log layout is opened and written, so
    // LOG_ZENTA.XML always has contents.
    r.log = g.CdsLog.aberto() ? g.CdsLog.pacoteXml() : (log.abrir(), log.pacoteXml());
    r.manifesto = manifesto.json();
    r.pacote = pacote;
    const Historico historico = Historico::daInstalacao(g.dm().instalacao());
    try {
        // Only the folder is kept; a failure to record the run is shown and noted, and the
        // remittance stands.
        g.guarda.historico = historico.registrar(r).pasta;
    } catch (const Erro& e) {
        g.guarda.semHistorico = u"Esta geração não foi guardada no histórico: "_s + e.mensagem() + u"."_s;
        g.pessoa().mostrar({u"Aviso"_s, Icone::Aviso,
                            g.guarda.semHistorico +
                                u"\rA remessa foi gerada normalmente; só a comparação com "
                                u"esta geração ficará indisponível."_s});
    }
}

} // namespace duduv
