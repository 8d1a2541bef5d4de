/*
 * Reads, edits and writes INI files held as a list of raw lines, so comments, blank lines and key
 * order survive an edit. ler decodes the bytes and splits them into lines. localizar is the one
 * lookup behind valor, contem and definir, and section and key names compare without regard to
 * case. gravar joins the lines with CRLF and writes them whole through ArquivoInteiro, in the
 * encoding the file was read in.
 */
#include "ini.h"

#include "cp1252.h"
#include "gravacao.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// A trimmed line starting with '[' and holding a ']' is a header, and any text after the ']' is
// ignored, so "[Geral] ; x" names Geral.
bool ehSecao(QStringView linha, QString* nome) {
    const QStringView t = linha.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype fim = t.indexOf(u']');
    if (fim < 0)
        return false;
    if (nome)
        *nome = t.mid(1, fim - 1).trimmed().toString();
    return true;
}

// Lines starting with ';' are comments, and a line whose '=' is missing or first is not a key. One
// pair of matching quotes around the value is removed: key="a b" gives a b.
bool ehChave(QStringView linha, QString* nome, QString* valor) {
    const QStringView t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual <= 0)
        return false;
    if (nome)
        *nome = t.left(igual).trimmed().toString();
    if (valor) {
        QStringView v = t.mid(igual + 1).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *valor = v.toString();
    }
    return true;
}

bool mesmoNome(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile IniFile::ler(const QString& caminho) {
    IniFile ini;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return ini;
    const QByteArray bytes = arquivo.readAll();
    // Files saved by the accounting product are ANSI; accept UTF-8 too when it is valid.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // Text that is not valid UTF-8 is decoded as the code page. Only valid UTF-8 with some byte at
    // or above 0x80 marks the file for writing back as UTF-8.
    if (utf8.hasError()) {
        texto = cp1252::decodificar(bytes);
    } else {
        // Plain ASCII stays ANSI on writing, as the accounting product expects.
        ini.m_utf8 = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
        if (texto.startsWith(QChar(0xFEFF)))
            texto.remove(0, 1);
    }
    // Both CRLF and a lone CR become LF. The final newline leaves an empty last element, which is
    // then removed.
    texto.replace(u"\r\n"_s, u"\n"_s);
    texto.replace(u'\r', u'\n');
    ini.m_linhas = texto.split(u'\n');
    if (!ini.m_linhas.isEmpty() && ini.m_linhas.last().isEmpty())
        ini.m_linhas.removeLast();
    return ini;
}

// Keys before the first header belong to no section and never match. Once inside the first section
// of the name, the next header ends the search, even when the same name appears again later.
IniFile::Posicao IniFile::localizar(QStringView secao, QStringView chave) const {
    Posicao pos;
    bool dentro = false;
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        QString nome;
        if (ehSecao(m_linhas[i], &nome)) {
            if (dentro)
                break; // Windows looks only in the first section of that name
            dentro = mesmoNome(nome, secao);
            if (dentro)
                pos.secao = i;
            continue;
        }
        if (dentro && ehChave(m_linhas[i], &nome, nullptr) && mesmoNome(nome, chave)) {
            pos.chave = i;
            break;
        }
    }
    return pos;
}

QString IniFile::valor(QStringView secao, QStringView chave, const QString& padrao) const {
    const Posicao pos = localizar(secao, chave);
    if (pos.chave < 0)
        return padrao;
    QString valor;
    // Returns the value with its quotes removed, whatever the default is.
    ehChave(m_linhas[pos.chave], nullptr, &valor);
    return valor;
}

bool IniFile::contem(QStringView secao, QStringView chave) const {
    return localizar(secao, chave).chave >= 0;
}

// There are three cases: the existing key line is replaced in place, the line is added to the
// first section of that name, or a new section is appended after a blank separating line.
void IniFile::definir(const QString& secao, const QString& chave, const QString& valor) {
    const Posicao pos = localizar(secao, chave);
    const QString linha = chave + u'=' + valor;
    if (pos.chave >= 0) {
        m_linhas[pos.chave] = linha;
        return;
    }
    if (pos.secao >= 0) {
        // After the last key line of the section, before any blank lines that end it.
        qsizetype fim = pos.secao + 1;
        while (fim < m_linhas.size() && !ehSecao(m_linhas[fim], nullptr))
            ++fim;
        // Example: with "[A]", "x=1", "", "[B]", the first loop stops at index 3 and the second
        // steps back to 2, so the new key lands before the blank line.
        while (fim > pos.secao + 1 && m_linhas[fim - 1].trimmed().isEmpty())
            --fim;
        m_linhas.insert(fim, linha);
        return;
    }
    if (!m_linhas.isEmpty() && !m_linhas.last().trimmed().isEmpty())
        m_linhas.append(QString());
    m_linhas.append(u'[' + secao + u']');
    m_linhas.append(linha);
}

QString IniFile::gravar(const QString& caminho) const {
    // Every line ends with CRLF, including the last. For an ANSI file, characters outside the code
    // page are written as '?'. The result is the failure text, empty on success.
    const QString texto = m_linhas.join(u"\r\n"_s) + u"\r\n"_s;
    return ArquivoInteiro::gravar(caminho, m_utf8 ? texto.toUtf8() : cp1252::codificar(texto));
}

} // namespace duduv
