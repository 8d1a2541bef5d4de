/*
 * Builds and reads back the zip package of a remittance folder, together with a JSON manifest that
 * lists each file's name, label, record count, size and SHA-256. manifestoDaRemessa turns a
 * generator's written files into a Manifesto. montarPacote checks each listed file on disk against
 * that manifest, then streams the files into an in-memory zip and adds the manifest last under
 * kNomeManifesto. lerPacote loads every entry of a package at once and verifies the listed ones.
 * LeitorDePacote keeps only the compressed bytes and checks each file's hash as that file is read.
 * Failures are raised as Erro with a Portuguese message naming the package or file.
 */
#include "pacote.h"

#include "db/erros.h"
#include "gerador.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

QString textoDoErro(zip_error_t* erro) {
    return QString::fromLocal8Bit(zip_error_strerror(erro));
}

// Owns a libzip error record, initialised on construction and released on destruction, so each
// throw path frees it.
struct ErroZip {
    zip_error_t e;
    ErroZip() { zip_error_init(&e); }
    ~ErroZip() { zip_error_fini(&e); }
};

// Lower-case hexadecimal SHA-256 of bytes in memory, the same form as the manifest's sha256 field,
// so the two compare directly as byte strings.
QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

// A file without a status is written as JSON null, which deJson reads back as an empty optional.
QByteArray Manifesto::json() const {
    QJsonArray lista;
    for (const ArquivoDoManifesto& a : arquivos)
        lista.append(QJsonObject{{u"arquivo"_s, a.arquivo},
                                 {u"remessa"_s, a.remessa},
                                 {u"registros"_s, a.registros},
                                 {u"bytes"_s, a.bytes},
                                 {u"sha256"_s, QString::fromLatin1(a.sha256)},
                                 {u"status"_s, a.status ? QJsonValue(*a.status) : QJsonValue()}});
    // Each time is moved to a fixed offset equal to its own current one, so the ISO text keeps the
    // same instant and carries that offset explicitly.
    const QJsonObject o{
        {u"formato"_s, kFormato},
        {u"programa"_s, u"DUD-UV"_s},
        {u"versao"_s, versao},
        {u"referencia"_s, referencia},
        {u"entidade"_s, entidade},
        {u"exercicio"_s, exercicio},
        {u"pasta"_s, pasta},
        {u"inicio"_s, inicio.toOffsetFromUtc(inicio.offsetFromUtc()).toString(Qt::ISODateWithMs)},
        {u"fim"_s, fim.toOffsetFromUtc(fim.offsetFromUtc()).toString(Qt::ISODateWithMs)},
        {u"arquivos"_s, lista}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Manifesto Manifesto::deJson(const QByteArray& bytes) {
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
    // A parse failure leaves a null document; the message gives Qt's reason and the offset where
    // parsing stopped.
    if (doc.isNull())
        throw Erro(u"o manifesto não é um JSON legível ("_s + erro.errorString() + u" na posição "_s +
                   QString::number(erro.offset) + u")"_s);
    const QJsonObject o = doc.object();
    // A missing format number reads as 0 and is refused, as is a manifest without a files array or
    // a text reference; the other fields fall back to empty or zero.
    if (o.value(u"formato").toInt() != kFormato || !o.value(u"arquivos").isArray() ||
        !o.value(u"referencia").isString())
        throw Erro(u"o manifesto não tem os campos de um manifesto do DUD-UV"_s);
    Manifesto m;
    m.versao = o.value(u"versao").toString();
    m.referencia = o.value(u"referencia").toString();
    m.entidade = o.value(u"entidade").toInteger();
    m.exercicio = o.value(u"exercicio").toString();
    m.pasta = o.value(u"pasta").toString();
    // An absent or non-ISO time gives an invalid QDateTime, not an error.
    m.inicio = QDateTime::fromString(o.value(u"inicio").toString(), Qt::ISODateWithMs);
    m.fim = QDateTime::fromString(o.value(u"fim").toString(), Qt::ISODateWithMs);
    for (const QJsonValue& v : o.value(u"arquivos").toArray()) {
        const QJsonObject a = v.toObject();
        // Only the name is required; missing counts read as 0 and a missing hash as empty, which
        // then fails the hash checks below.
        if (!a.value(u"arquivo").isString() || a.value(u"arquivo").toString().isEmpty())
            throw Erro(u"o manifesto tem um arquivo sem nome"_s);
        ArquivoDoManifesto f;
        f.arquivo = a.value(u"arquivo").toString();
        f.remessa = a.value(u"remessa").toString();
        f.registros = a.value(u"registros").toInteger();
        f.bytes = a.value(u"bytes").toInteger();
        f.sha256 = a.value(u"sha256").toString().toLatin1();
        // Status is kept only when it is a JSON number; null or absent leaves the optional empty.
        if (a.value(u"status").isDouble())
            f.status = a.value(u"status").toInt();
        m.arquivos.append(f);
    }
    return m;
}

Manifesto manifestoDaRemessa(const TdmGerador& g, const QDateTime& inicio, const QDateTime& fim) {
    Manifesto m;
    m.versao = QStringLiteral(DUDUV_VERSAO);
    m.referencia = g.ctx.Bim;
    m.entidade = g.ctx.Entidade.toLongLong();
    m.exercicio = g.ctx.Ano;
    // Only the folder's last component is kept, for example "BIM032023" from "/saida/BIM032023".
    m.pasta = QDir(g.ctx.PathXML).dirName();
    m.inicio = inicio;
    m.fim = fim;
    for (const ArquivoDaRemessa& a : g.arquivosDaRemessa) {
        if (a.caminho.isEmpty())
            continue; // not written: the remittance lacks it, and the log says so
        m.arquivos.append({a.arquivo, a.rotulo, a.registros, a.bytes, a.sha256, a.status});
    }
    return m;
}

// On Windows, "C:\saida\BIM032023\" becomes "C:/saida/BIM032023" once cleanPath drops the trailing
// separator, and the result is "C:\saida\BIM032023.zip".
QString caminhoDoPacote(const QString& pastaDaRemessa) {
    QString pasta = QDir::cleanPath(QDir::fromNativeSeparators(pastaDaRemessa));
    return QDir::toNativeSeparators(pasta + u".zip"_s);
}

namespace {

// A file of the folder as libzip reads it while it writes the archive, a block at a time:
// the remittance's files are never all in memory at once.
struct FonteDeArquivo {
    QFile arquivo;
    // The size reported to libzip on STAT comes from the manifest, not from measuring the file
    // again.
    zip_uint64_t tamanho = 0;
    time_t momento = 0;
    // Holds the last error, which libzip fetches through ZIP_SOURCE_ERROR.
    zip_error_t erro;

    // The QFile is only named here; it is opened when libzip sends ZIP_SOURCE_OPEN.
    FonteDeArquivo(const QString& caminho, zip_uint64_t bytes, time_t quando)
        : arquivo(caminho), tamanho(bytes), momento(quando) {
        zip_error_init(&erro);
    }
    ~FonteDeArquivo() { zip_error_fini(&erro); }
};

// libzip's callback for a function source. libzip opens, stats, reads in blocks and closes through
// it, and then frees the state with ZIP_SOURCE_FREE. Once zip_source_function succeeds, the source
// owns the FonteDeArquivo.
zip_int64_t lerDoArquivo(void* estado, void* dados, zip_uint64_t n, zip_source_cmd_t comando) {
    auto* f = static_cast<FonteDeArquivo*>(estado);
    switch (comando) {
    case ZIP_SOURCE_OPEN:
        if (!f->arquivo.open(QIODevice::ReadOnly)) {
            zip_error_set(&f->erro, ZIP_ER_OPEN, 0);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        // Returns the bytes obtained; 0 at end of file tells libzip the data is over.
        const qint64 lidos = f->arquivo.read(static_cast<char*>(dados), qint64(n));
        if (lidos < 0) {
            zip_error_set(&f->erro, ZIP_ER_READ, 0);
            return -1;
        }
        return lidos;
    }
    case ZIP_SOURCE_CLOSE:
        f->arquivo.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        // ZIP_SOURCE_GET_ARGS checks that libzip's buffer can hold a zip_stat_t and records an
        // error when it cannot.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, dados, n, &f->erro);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = f->tamanho;
        st->mtime = f->momento;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->erro, dados, n);
    case ZIP_SOURCE_FREE:
        // This is the last command libzip sends; the state must not be touched afterwards.
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Lists the commands handled above; the -1 ends the variadic list. Any other command
        // reaches the default branch.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&f->erro, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The file's SHA-256 read in blocks; empty when it cannot be read.
QByteArray sha256DoArquivo(QFile& f) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An open or read failure returns empty and leaves f.errorString() set for the caller's
    // message.
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    f.close();
    return hash.result().toHex();
}

} // namespace

// Files are hashed from the folder before the archive is created, so a file changed between
// generation and packaging stops the package early.
QByteArray montarPacote(const Manifesto& manifesto, const QString& pasta) {
    // Each file checked against the manifest first, so the package carries what it says.
    for (const ArquivoDoManifesto& a : manifesto.arquivos) {
        QFile f(QDir(pasta).filePath(a.arquivo));
        const QByteArray sha = sha256DoArquivo(f);
        if (sha.isEmpty())
            throw Erro(u"não foi possível ler o arquivo "_s + QDir::toNativeSeparators(f.fileName()) +
                       u" ("_s + f.errorString() + u")"_s);
        // The size must match too, because the STAT callback later reports the manifest's size to
        // libzip.
        if (sha != a.sha256 || f.size() != a.bytes)
            throw Erro(u"o arquivo "_s + a.arquivo + u" mudou na pasta depois de gravado"_s);
    }
    // The JSON must outlive zip_close, because the buffer source made from it below neither copies
    // nor frees it.
    const QByteArray json = manifesto.json();

    ErroZip erro;
    // An empty, growable in-memory buffer is the archive's destination; nothing is written to
    // disk.
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &erro.e);
    if (!memoria)
        throw Erro(u"a biblioteca libzip recusou o pacote: "_s + textoDoErro(&erro.e));
    // ZIP_TRUNCATE starts an empty archive in that buffer. On failure the source still belongs to
    // this function and is freed here.
    zip_t* zip = zip_open_from_source(memoria, ZIP_TRUNCATE, &erro.e);
    if (!zip) {
        zip_source_free(memoria);
        throw Erro(u"a biblioteca libzip recusou o pacote: "_s + textoDoErro(&erro.e));
    }
    zip_source_keep(memoria); // read back after the archive is closed
    // This guard releases the extra reference taken by zip_source_keep on every exit, while
    // zip_close or zip_discard releases the archive's own reference.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> guarda(memoria, &zip_source_free);
    // Reads the archive's error text before zip_discard frees the archive and every added source,
    // then returns the Erro for the caller to throw.
    auto falhou = [&](const QString& onde) {
        const QString texto = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        return Erro(u"a biblioteca libzip recusou "_s + onde + u": "_s + texto);
    };
    // Every entry gets the run's end time; 0, for an invalid end, skips zip_file_set_mtime.
    const time_t momento = manifesto.fim.isValid() ? manifesto.fim.toSecsSinceEpoch() : 0;
    // A null source means its creation failed, and the archive's error says why. ZIP_FL_OVERWRITE
    // makes a repeated name replace the earlier entry.
    auto acrescentar = [&](const QString& nome, zip_source_t* fonte) {
        if (!fonte)
            throw falhou(nome);
        const zip_int64_t indice =
            zip_file_add(zip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // zip_file_add takes the source only on success, so on failure the source is freed here.
        if (indice < 0) {
            zip_source_free(fonte);
            throw falhou(nome);
        }
        if (momento > 0)
            zip_file_set_mtime(zip, zip_uint64_t(indice), momento, 0);
    };
    // Each file gets a callback source that reads from disk on demand during zip_close; nothing is
    // read here.
    for (const ArquivoDoManifesto& a : manifesto.arquivos) {
        auto* estado = new FonteDeArquivo(QDir(pasta).filePath(a.arquivo), zip_uint64_t(a.bytes), momento);
        zip_source_t* fonte = zip_source_function(zip, lerDoArquivo, estado);
        // A source that was not created never owns its state, so the state is deleted here;
        // acrescentar then raises the archive's error.
        if (!fonte)
            delete estado;
        acrescentar(a.arquivo, fonte);
    }
    acrescentar(QString::fromUtf16(kNomeManifesto),
                zip_source_buffer(zip, json.constData(), zip_uint64_t(json.size()), 0));
    // The file sources are opened and read, and the archive written into the buffer, inside
    // zip_close, so a read failure surfaces here.
    if (zip_close(zip) != 0)
        throw falhou(u"o pacote"_s);

    // The kept buffer now holds the finished archive: its size comes from stat, then all of it is
    // read once.
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(memoria, &st) != 0 || zip_source_open(memoria) != 0)
        throw Erro(u"a biblioteca libzip não devolveu o pacote: "_s + textoDoErro(zip_source_error(memoria)));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_source_read(memoria, bytes.data(), st.size);
    zip_source_close(memoria);
    // A short read counts as failure, so the caller gets the whole archive or an exception.
    if (lidos != zip_int64_t(st.size))
        throw Erro(u"a biblioteca libzip não devolveu o pacote inteiro"_s);
    return bytes;
}

Pacote lerPacote(const QByteArray& bytes, const QString& nome) {
    const QString qual = u"O pacote "_s + QDir::toNativeSeparators(nome);
    ErroZip erro;
    // The buffer source reads the caller's bytes without copying them, and the guard discards the
    // archive before return, so the bytes only need to outlive this call.
    zip_source_t* fonte = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &erro.e);
    if (!fonte)
        throw Erro(qual + u" não pôde ser lido: "_s + textoDoErro(&erro.e) + u"."_s);
    // ZIP_CHECKCONS asks libzip for extra consistency checks, so a damaged archive fails on
    // opening.
    zip_t* zip = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro.e);
    if (!zip) {
        zip_source_free(fonte);
        throw Erro(qual + u" está danificado ou não é um arquivo zip ("_s + textoDoErro(&erro.e) + u")."_s);
    }
    std::unique_ptr<zip_t, decltype(&zip_discard)> guarda(zip, &zip_discard);
    Pacote p;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    // Every entry is read whole into the map, whether listed or not; a later entry with the same
    // name replaces an earlier one.
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            throw Erro(qual + u" está danificado ("_s + QString::fromLocal8Bit(zip_strerror(zip)) + u")."_s);
        const QString entrada = QString::fromUtf8(st.name);
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        QByteArray conteudo(qsizetype(st.size), Qt::Uninitialized);
        // A failed open counts as a read of -1 bytes, so both cases raise the same error.
        const zip_int64_t lidos = f ? zip_fread(f, conteudo.data(), st.size) : -1;
        if (f)
            zip_fclose(f);
        if (lidos != zip_int64_t(st.size))
            throw Erro(qual + u" está danificado: a entrada "_s + entrada + u" não pôde ser lida ("_s +
                       QString::fromLocal8Bit(zip_strerror(zip)) + u")."_s);
        p.arquivos.insert(entrada, conteudo);
    }
    const auto manifesto = p.arquivos.constFind(QString::fromUtf16(kNomeManifesto));
    if (manifesto == p.arquivos.cend())
        throw Erro(qual + u" não tem o manifesto "_s + QString::fromUtf16(kNomeManifesto) + u"."_s);
    try {
        p.manifesto = Manifesto::deJson(*manifesto);
    } catch (const Erro& e) {
        throw Erro(qual + u": "_s + e.mensagem() + u"."_s);
    }
    // Only files the manifest lists are checked; extra entries stay in the map unchecked.
    for (const ArquivoDoManifesto& a : p.manifesto.arquivos) {
        const auto conteudo = p.arquivos.constFind(a.arquivo);
        if (conteudo == p.arquivos.cend())
            throw Erro(qual + u" não tem o arquivo "_s + a.arquivo + u" que o manifesto lista."_s);
        if (sha256(*conteudo) != a.sha256)
            throw Erro(qual + u": o arquivo "_s + a.arquivo + u" não confere com o SHA-256 do manifesto."_s);
    }
    return p;
}

LeitorDePacote::LeitorDePacote(const QString& caminho) : m_nome(caminho) {
    const QString qual = u"O pacote "_s + QDir::toNativeSeparators(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(qual + u" não pôde ser aberto ("_s + f.errorString() + u")."_s);
    // m_bytes lives as long as the reader, because the buffer source reads from it without
    // copying.
    m_bytes = f.readAll();
    ErroZip erro;
    zip_source_t* fonte =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &erro.e);
    // m_zip stays null when either step fails, sending both failures to the same error.
    if (fonte)
        m_zip = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro.e);
    if (!m_zip) {
        if (fonte)
            zip_source_free(fonte);
        throw Erro(qual + u" está danificado ou não é um arquivo zip ("_s + textoDoErro(&erro.e) + u")."_s);
    }
    // From here m_zip is open, and a destructor does not run when a constructor throws, so the
    // catch-all discards the archive before rethrowing.
    try {
        QByteArray json;
        if (!contem(QString::fromUtf16(kNomeManifesto)))
            throw Erro(qual + u" não tem o manifesto "_s + QString::fromUtf16(kNomeManifesto) + u"."_s);
        // The manifest itself is not in the manifest: read without a check.
        zip_file_t* z = zip_fopen(m_zip, "MANIFESTO.json", 0);
        // The manifest is read in 16 KiB blocks until zip_fread returns 0; a negative count or a
        // failed open raises the error below.
        char bloco[16384];
        zip_int64_t n = 0;
        while (z && (n = zip_fread(z, bloco, sizeof bloco)) > 0)
            json.append(bloco, qsizetype(n));
        if (z)
            zip_fclose(z);
        if (!z || n < 0)
            throw Erro(qual + u" está danificado: o manifesto não pôde ser lido."_s);
        try {
            m_manifesto = Manifesto::deJson(json);
        } catch (const Erro& e) {
            throw Erro(qual + u": "_s + e.mensagem() + u"."_s);
        }
        // Opening checks only presence; each file's hash is checked when ler reads it.
        for (const ArquivoDoManifesto& a : m_manifesto.arquivos)
            if (!contem(a.arquivo))
                throw Erro(qual + u" não tem o arquivo "_s + a.arquivo + u" que o manifesto lista."_s);
    } catch (...) {
        zip_discard(m_zip);
        throw;
    }
}

LeitorDePacote::~LeitorDePacote() {
    zip_discard(m_zip);
}

// zip_name_locate gives the entry's index, or -1 when no entry has that exact UTF-8 name.
bool LeitorDePacote::contem(const QString& arquivo) const {
    return zip_name_locate(m_zip, arquivo.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
}

void LeitorDePacote::ler(const QString& arquivo, const std::function<void(QByteArrayView)>& bloco) const {
    const QString qual = u"O pacote "_s + QDir::toNativeSeparators(m_nome);
    const ArquivoDoManifesto* doManifesto = nullptr;
    // Only files the manifest lists can be read; with duplicate names, the last listed entry's
    // hash is used.
    for (const ArquivoDoManifesto& a : m_manifesto.arquivos)
        if (a.arquivo == arquivo)
            doManifesto = &a;
    if (!doManifesto)
        throw Erro(qual + u" não lista o arquivo "_s + arquivo + u" no manifesto."_s);
    zip_file_t* z = zip_fopen(m_zip, arquivo.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (!z)
        throw Erro(qual + u" não tem o arquivo "_s + arquivo + u" que o manifesto lista."_s);
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> guarda(z, &zip_fclose);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Blocks of 64 KiB go to the callback before the whole file's hash is known, so a caller must
    // discard what it received when this raises.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    zip_int64_t n = 0;
    while ((n = zip_fread(z, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
        const QByteArrayView lido(buffer.constData(), qsizetype(n));
        hash.addData(lido);
        bloco(lido);
    }
    // zip_fread returns 0 at the end and a negative count on error.
    if (n < 0)
        throw Erro(qual + u" está danificado: a entrada "_s + arquivo + u" não pôde ser lida ("_s +
                   QString::fromLocal8Bit(zip_file_strerror(z)) + u")."_s);
    if (hash.result().toHex() != doManifesto->sha256)
        throw Erro(qual + u": o arquivo "_s + arquivo + u" não confere com o SHA-256 do manifesto."_s);
}

// Reads the whole package file into memory and passes it on, with the path used as the name in
// messages.
Pacote lerPacote(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(u"O pacote "_s + QDir::toNativeSeparators(caminho) + u" não pôde ser aberto ("_s +
                   f.errorString() + u")."_s);
    return lerPacote(f.readAll(), caminho);
}

} // namespace duduv
