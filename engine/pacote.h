#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

struct zip; // libzip's archive

namespace duduv {

class TdmGerador;

// One written file of a remittance as its manifest states it.
struct ArquivoDoManifesto {
    QString arquivo; // the whole name, as in the folder
    QString remessa; // the remittance label recorded with it (TIPO_ARQUIVO)
    qsizetype registros = 0;
    qint64 bytes = 0;
    QByteArray sha256; // hexadecimal, lower case
    std::optional<int> status;
};

// What a package says of the remittance it carries: the files with their records, sizes
// and SHA-256, the reference, entity and exercise, the program's version and the run's
// start and end. Kept as "MANIFESTO.json" inside the package and beside it in the history.
struct Manifesto {
    static constexpr int kFormato = 1;

    QString versao;
    QString referencia; // "00".."08"
    qint64 entidade = 0;
    QString exercicio;
    QString pasta; // the remittance's sub-folder ("BIM032023")
    QDateTime inicio, fim;
    QList<ArquivoDoManifesto> arquivos;

    QByteArray json() const;
    // The manifest a package or history entry holds; Erro in Portuguese saying what is
    // wrong with it when it is not one of ours.
    static Manifesto deJson(const QByteArray& bytes);
};

// The manifest of the run's written files, in the order of the run.
Manifesto manifestoDaRemessa(const TdmGerador& g, const QDateTime& inicio, const QDateTime& fim);

inline constexpr auto kNomeManifesto = u"MANIFESTO.json";

// The package's bytes: each file of the manifest read from `pasta` (and checked against
// its SHA-256, so the package carries what the manifest says) plus the manifest. Raises
// Erro in Portuguese naming the file or the library's complaint.
QByteArray montarPacote(const Manifesto& manifesto, const QString& pasta);

// The package of a remittance folder: the folder's path without its final separator, plus
// ".zip" ("/saida/BIM032023.zip").
QString caminhoDoPacote(const QString& pastaDaRemessa);

// A package read back: its manifest and each file's bytes, by name.
struct Pacote {
    Manifesto manifesto;
    QMap<QString, QByteArray> arquivos;
};
// Raises Erro in Portuguese naming what is damaged: not a zip, no manifest, a manifest
// that does not read, a file of the manifest missing or not matching its SHA-256.
Pacote lerPacote(const QString& caminho);
Pacote lerPacote(const QByteArray& bytes, const QString& nome);

// A package opened to read its files one at a time, a block at a time, so a large
// remittance is never held whole; only the compressed package is in memory. Raises Erro
// as lerPacote does: on opening for the zip and the manifest, on reading for the file.
class LeitorDePacote {
public:
    explicit LeitorDePacote(const QString& caminho);
    ~LeitorDePacote();
    LeitorDePacote(const LeitorDePacote&) = delete;
    LeitorDePacote& operator=(const LeitorDePacote&) = delete;

    const Manifesto& manifesto() const { return m_manifesto; }
    bool contem(const QString& arquivo) const;
    // Each block of the file in order; at the end its SHA-256 is checked with the manifest's.
    void ler(const QString& arquivo, const std::function<void(QByteArrayView)>& bloco) const;

private:
    QString m_nome;
    QByteArray m_bytes;
    ::zip* m_zip = nullptr;
    Manifesto m_manifesto;
};

} // namespace duduv
