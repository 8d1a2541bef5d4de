#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace duduv {

// A file written whole or not at all. The bytes go to a temporary file beside it and are
// renamed over the final name only when every one of them reached the disk; on failure the
// temporary file is removed and an earlier file of that name stays as it was.
//
// QSaveFile alone is not enough: it keeps the last write in its buffer, and when the flush
// of that buffer fails inside commit() (a full disk) it still renames the short file into
// place and reports success; a write the disk takes only in part returns a short count with
// no error text ("Unknown error"). So this one writes unbuffered, retries a short write
// until the system names its error, forces the file to the disk and checks its size before
// renaming.
class ArquivoInteiro : public QSaveFile {
public:
    enum class Causa { Nenhuma, SemEspaco, SemPermissao, Outra };

    explicit ArquivoInteiro(const QString& caminho);

    // Opens the temporary file for writing; false with falha() set.
    bool abrir();
    // Renames the complete file into place; false (nothing left under the name, or the
    // earlier file untouched) with falha() set.
    bool concluir();

    // Why it failed, in Portuguese, to follow "Erro: " or a colon: "não há espaço livre no
    // disco ...", "sem permissão de gravação na pasta ...", or a sentence with the system's text.
    const QString& falha() const { return m_falha; }
    Causa causa() const { return m_causa; }

    // The whole of `bytes` as the file; the cause of a failure, empty on success.
    static QString gravar(const QString& caminho, const QByteArray& bytes);

protected:
    qint64 writeData(const char* dados, qint64 tamanho) override;

private:
    void registrarFalha(int erroDoSistema, const QString& textoDoSistema = {});

    QString m_falha;
    Causa m_causa = Causa::Nenhuma;
    qint64 m_escritos = 0;
};

} // namespace duduv
