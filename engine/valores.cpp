/*
 * Shapes raw database texts for record fields and for display. Ret dispatches on a one-letter kind
 * to the date, amount, integer or text helpers, which use lerData and lerValor to read the
 * accounting product's formats. Text cleaning goes through a table built once on first use. The
 * CPF and CNPJ checks share one check-digit routine that differs only in length and weights. The
 * remaining functions are small formatters for amounts, padding and file sizes in Brazilian
 * notation.
 */
#include "valores.h"

#include "db/cp1252.h"

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Replacements of kind "S", by character code; 0 keeps the character.
struct TabelaLimpeza {
    // Indexed by the Latin-1 code of a character; the only two codes above 255 that are replaced
    // get their own fields.
    std::array<char16_t, 256> latin{};
    char16_t travessao = u'-'; // "–" U+2013
    char16_t adaga = u'c';     // "‡" U+2021

    TabelaLimpeza() {
        auto mapear = [this](QStringView de, char16_t para) {
            for (QChar c : de)
                latin[c.unicode()] = para;
        };
        mapear(u"&", u'E');
        mapear(u"âãáàäª", u'a');
        mapear(u"êéèë", u'e');
        mapear(u"îíìï", u'i');
        mapear(u"ôõóòöº°", u'o');
        mapear(u"ûúùü", u'u');
        mapear(u"ç", u'c');
        mapear(u"ÀÂÃÁÄ", u'A');
        mapear(u"ÊÉÈË", u'E');
        mapear(u"ÍÌÏ", u'I');
        mapear(u"ÔÕÓÒÖ", u'O');
        mapear(u"ÛÚÙÜ", u'U');
        mapear(u"Ç", u'C');
        mapear(u"*?!@#´`¨^~\"><§¢¬£³²¹'\f,", u' ');
    }
};

// Empty input stays empty, and tamanho cuts the ISO text, so 7 keeps "2024-03" out of
// "2024-03-15".
QString retData(QStringView valor, int tamanho) {
    if (valor.isEmpty())
        return {};
    const QDate d = lerData(valor);
    if (!d.isValid())
        throw ErroConversao(u"'"_s + valor.toString() + u"' não é uma data válida"_s);
    return d.toString(u"yyyy-MM-dd"_s).left(tamanho);
}

QString retValor(QStringView valor, int tamanho) {
    if (valor.isEmpty())
        return u"0.00"_s;
    // Rounded to four places half to even first, then printed with one decimal when tamanho is 1
    // and two otherwise; empty input gives "0.00" whatever tamanho is.
    const Decimal fixo = lerValor(valor).arredondado(4, Decimal::Arredondamento::MetadeParaPar);
    return fixo.texto(tamanho == 1 ? 1 : 2);
}

QString retInteiro(QStringView valor, int tamanho) {
    QString digitos;
    for (QChar c : valor)
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    if (digitos.isEmpty())
        return u"0"_s;
    // Leading zeros are dropped only for up to 10 digits; the result is then zero-padded and cut
    // from the left to tamanho. "000012" with 4 gives "0012", while the twelve digits
    // "000000000123" keep their zeros and give "0000".
    if (digitos.size() <= 10) {
        qsizetype i = 0;
        while (i < digitos.size() - 1 && digitos[i] == u'0')
            ++i;
        digitos = digitos.mid(i);
    }
    if (tamanho < 0)
        tamanho = 0;
    if (digitos.size() < tamanho)
        digitos = QString(tamanho - digitos.size(), u'0') + digitos;
    return digitos.left(tamanho);
}

// Each check digit is 11 minus the weighted sum of the digits before it modulo 11, or 0
// when that gives 10 or 11; the weights of the last digit are those of the first one with
// one more in front.
bool digitosConferem(QStringView documento, qsizetype tamanho, std::initializer_list<int> pesos) {
    QString d;
    for (QChar c : documento)
        if (c >= u'0' && c <= u'9')
            d.append(c);
    // The length is tested first, so front() never runs on an empty string; a document such as
    // "111.111.111-11" fails the repeated-digit rule.
    if (d.size() != tamanho || d.count(d.front()) == tamanho)
        return false;
    const std::vector<int> p(pesos);
    // Only the last two positions are checked. inicio skips the first weight for the first check
    // digit, so a CPF uses weights 10..2 over nine digits, then 11..2 over ten.
    for (qsizetype verificador = tamanho - 2; verificador < tamanho; ++verificador) {
        const qsizetype inicio = static_cast<qsizetype>(p.size()) - verificador;
        int soma = 0;
        for (qsizetype i = 0; i < verificador; ++i)
            soma += (d[i].unicode() - u'0') * p[static_cast<size_t>(inicio + i)];
        // soma % 11 lies in 0..10, so digito lies in 1..11, and both 10 and 11 are expected as 0.
        const int digito = 11 - soma % 11;
        if (d[verificador].unicode() - u'0' != (digito >= 10 ? 0 : digito))
            return false;
    }
    return true;
}

} // namespace

bool cpfValido(QStringView documento) {
    return digitosConferem(documento, 11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool cnpjValido(QStringView documento) {
    return digitosConferem(documento, 14, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

QString unidadeOrcamentaria(QStringView orgaoEUnidade) {
    return retInteiro(orgaoEUnidade, 4);
}

QString limparTexto(QStringView texto) {
    static const TabelaLimpeza tabela;
    // Characters at or above 256, other than the en dash and the double dagger, pass through
    // unchanged, as do table entries left at 0.
    QString s = cp1252::normalizar(texto);
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        char16_t novo = 0;
        if (u < 256)
            novo = tabela.latin[u];
        else if (u == 0x2013)
            novo = tabela.travessao;
        else if (u == 0x2021)
            novo = tabela.adaga;
        if (novo)
            c = QChar(novo);
    }
    return s;
}

QString Ret(QStringView tipo, QStringView valor, int tamanho) {
    // A tipo longer or shorter than one character becomes 0 and falls to the default, which raises
    // Erro.
    const auto t = tipo.size() == 1 ? static_cast<char16_t>(QChar::toUpper(tipo.front().unicode())) : u'\0';
    switch (t) {
    case u'D':
        return retData(valor, tamanho);
    case u'V':
        return retValor(valor, tamanho);
    case u'S':
        // The text is cut both before and after cleaning, so the result never exceeds tamanho; a
        // negative tamanho gives empty text.
        return limparTexto(valor.left(std::max(tamanho, 0))).left(std::max(tamanho, 0));
    case u'I':
        return retInteiro(valor, tamanho);
    default:
        throw Erro(u"Tipo de valor desconhecido: "_s + tipo.toString());
    }
}

Decimal arredonda_negativo(const Decimal& valor, int decimal) {
    // The sign is dropped before rounding, so -2.345 to two places gives 2.35.
    return valor.abs().arredondado(decimal, Decimal::Arredondamento::MetadeAfastandoDoZero);
}

QDate lerData(QStringView texto) {
    const QStringView t = texto.trimmed();
    // Only the part before the first space is read, so "15/03/2024 10:30:00" reads as the day.
    const QStringView dia = t.left(t.indexOf(u' ') < 0 ? t.size() : t.indexOf(u' '));
    const auto partes = dia.split(u'/');
    if (partes.size() != 3)
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = partes[0].toInt(&ok1);
    const int m = partes[1].toInt(&ok2);
    int a = partes[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return {};
    // Only years written with one or two digits are widened: 24 gives 2024, 99 gives 1999, and
    // "024" stays year 24. Days or months out of range yield an invalid QDate.
    if (partes[2].size() <= 2)
        a += a < 50 ? 2000 : 1900;
    return QDate(a, m, d);
}

QDate dataDoPeriodo(const QString& texto) {
    const QDate d = lerData(texto);
    if (!d.isValid())
        throw Erro(u"Data do período inválida: \""_s + texto + u"\"."_s);
    return d;
}

Decimal lerValor(QStringView texto) {
    // Comma is tried before point, so a text that both could read takes the comma reading.
    if (auto d = Decimal::ler(texto, u','))
        return *d;
    if (auto d = Decimal::ler(texto, u'.'))
        return *d;
    throw ErroConversao(u"'"_s + texto.toString() + u"' não é um valor numérico válido"_s);
}

QString ZerosEsquerda(QStringView texto, int n) {
    if (n <= 0)
        return {};
    const QString t = texto.left(n).toString();
    // Pads when the text is shorter and cuts when it is longer: "12" with 5 gives "00012", and
    // "123456" with 3 gives "123".
    return QString(n - t.size(), u'0') + t;
}

Decimal Arredonda(int n, const Decimal& valor) { return valor.arredondado(n, Decimal::Arredondamento::MetadeAfastandoDoZero); }

QString TrocaEspacos(QString texto) { return texto.replace(u' ', u'_'); }

QString formatarMoeda(const Decimal& valor) {
    const QString t = valor.texto(2, u',');
    const bool negativo = t.startsWith(u'-');
    QString inteiros = t.mid(negativo ? 1 : 0, t.size() - 3 - (negativo ? 1 : 0));
    // Traced for -1234567.89: t is "-1234567,89" and inteiros is "1234567". Dots go in at 4, then
    // at 1, giving "1.234.567", so the result is "-1.234.567,89".
    for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3)
        inteiros.insert(i, u'.');
    return (negativo ? u"-"_s : QString()) + inteiros + t.right(3);
}

QString formatarKb(qint64 bytes) {
    // bytes / 1024 with three decimals: exact in decimal, then rounded half away from zero.
    const Decimal kb = *Decimal::ler(QString::number(static_cast<double>(bytes) / 1024.0, 'f', 10));
    return kb.texto(3, u',') + u" Kb"_s;
}

} // namespace duduv
