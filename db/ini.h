#pragma once

#include <QString>
#include <QStringList>

namespace duduv {

// An INI file read and written as Windows reads and writes them: sections and keys are
// compared without regard to case, the first occurrence wins, blanks around keys and
// values are dropped, a value wrapped in quotes loses them, backslashes are plain text,
// and lines that are neither a section nor key=value are ignored (and kept on writing).
class IniFile {
public:
    IniFile() = default;

    // A missing or unreadable file reads as empty, so every key gives its default.
    static IniFile ler(const QString& caminho);

    QString valor(QStringView secao, QStringView chave, const QString& padrao = {}) const;
    bool contem(QStringView secao, QStringView chave) const;

    // Changes or adds the key, keeping every other line as it was.
    void definir(const QString& secao, const QString& chave, const QString& valor);

    // Writes the whole file at once (temporary file renamed into place), so a failure
    // leaves the previous file untouched. Returns the error text, empty on success.
    QString gravar(const QString& caminho) const;

private:
    struct Posicao {
        qsizetype secao = -1; // line of the section header
        qsizetype chave = -1; // line of the key
    };
    Posicao localizar(QStringView secao, QStringView chave) const;

    QStringList m_linhas;
    bool m_utf8 = false;
};

} // namespace duduv
