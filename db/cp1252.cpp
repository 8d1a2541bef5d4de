/*
 * Converts between Qt text and the single-byte code page. Bytes below 0x80 and from 0xA0 to 0xFF
 * map to the same code point, and the 32 bytes from 0x80 to 0x9F go through kAlto. byteDe is the
 * one reverse lookup, shared by representavel and codificar, and normalizar chains codificar and
 * decodificar.
 */
#include "cp1252.h"
#include <array>

namespace duduv::cp1252 {
namespace {

// 0x80..0x9F; 0 marks the five positions the code page leaves undefined.
constexpr std::array<char16_t, 32> kAlto = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the byte for a code point, or -1. It searches the 32 table entries one by one and skips
// the zero entries, so an undefined position never matches.
int byteDe(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] != 0 && kAlto[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

bool representavel(char32_t c) {
    return byteDe(c) >= 0;
}

QByteArray codificar(QStringView texto) {
    // Each UTF-16 unit gives at most one byte, and a surrogate pair gives only one, so the array
    // is truncated to what was written.
    QByteArray saida(texto.size(), Qt::Uninitialized);
    char* p = saida.data();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *p++ = static_cast<char>(c);
            continue;
        }
        // byteDe returns -1 for the high half of a pair, so the whole pair becomes a single '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode()))
            ++i; // one character outside the code page, one "?"
        const int b = byteDe(c);
        *p++ = b < 0 ? '?' : static_cast<char>(b);
    }
    saida.truncate(p - saida.constData());
    return saida;
}

QString decodificar(QByteArrayView bytes) {
    QString saida;
    saida.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kAlto[b - 0x80];
            // An undefined byte decodes to the control character of the same value, so no byte is
            // lost.
            saida.append(QChar(u != 0 ? u : char16_t(b)));
        } else {
            saida.append(QChar(char16_t(b)));
        }
    }
    return saida;
}

QString normalizar(QStringView texto) {
    bool tudoRepresentavel = true;
    for (QChar c : texto)
        if (c.unicode() >= 0x80 && !representavel(c.unicode())) {
            tudoRepresentavel = false;
            break;
        }
    // The round trip runs only when some character does not fit; then each such character reads
    // back as '?'.
    return tudoRepresentavel ? texto.toString() : decodificar(codificar(texto));
}

} // namespace duduv::cp1252
