/*
 * Implements the exact decimal type: parsing, conversion from a double through its 15-digit text,
 * rounding, formatting, addition and comparison, all on a 128-bit mantissa. Addition and
 * comparison first widen both operands to the larger scale with comEscala, so 1.5 + 0.25 becomes
 * 150 + 25 at scale 2, which is 1.75.
 */
#include "decimal.h"

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// The most decimal places ler accepts, and the largest exponent it accepts in either direction.
constexpr int kEscalaMaxima = 30;

Int128 potencia10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

std::optional<Decimal> Decimal::ler(QStringView texto, QChar separador) {
    QStringView t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    Int128 mantissa = 0;
    int escala = 0;
    int digitos = 0;
    bool depoisDoSeparador = false;
    qsizetype i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            // Leading zeros before the separator count as digits, so "0" parses, but they leave
            // the mantissa at zero. After the separator they raise the scale: "0.05" gives
            // mantissa 5 at scale 2.
            if (mantissa == 0 && c == u'0' && !depoisDoSeparador) {
                ++digitos;
                continue;
            }
            // The digit limit keeps the mantissa within 37 digits, inside the 128-bit range.
            if (escala >= kEscalaMaxima || digitos > 36)
                return std::nullopt;
            mantissa = mantissa * 10 + (c.unicode() - u'0');
            ++digitos;
            if (depoisDoSeparador)
                ++escala;
        } else if (c == separador && !depoisDoSeparador) {
            depoisDoSeparador = true;
        } else {
            // Any other character ends the number; only an exponent may follow it.
            break;
        }
    }
    if (digitos == 0)
        return std::nullopt;
    if (i < t.size()) {
        if (t[i] != u'e' && t[i] != u'E')
            return std::nullopt;
        bool ok = false;
        const int expoente = t.mid(i + 1).toInt(&ok);
        if (!ok || std::abs(expoente) > kEscalaMaxima)
            return std::nullopt;
        // A positive exponent moves places into the mantissa. "1.5e3" has mantissa 15 at scale 1;
        // the scale becomes -2, and the loop gives 1500 at scale 0. "1e-7" gives scale 7.
        escala -= expoente;
        while (escala < 0) {
            mantissa *= 10;
            ++escala;
        }
        if (escala > kEscalaMaxima)
            return std::nullopt;
    }
    return Decimal(negativo ? -mantissa : mantissa, escala);
}

Decimal Decimal::deDouble(double v) {
    if (!std::isfinite(v))
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    // When ler refuses the text, as for an exponent above 30, the result is zero.
    return ler(QString::fromLatin1(buffer)).value_or(Decimal{});
}

Decimal Decimal::comEscala(int escala) const {
    if (escala <= m_escala)
        return *this;
    return Decimal(m_mantissa * potencia10(escala - m_escala), escala);
}

Decimal Decimal::arredondado(int casas, Arredondamento modo) const {
    if (casas >= m_escala)
        return *this;
    // The rounding works on the absolute value, so negative ties round the same way as positive
    // ones. Example: 2.345 to 2 places gives divisor 10, q 234 and resto 5, so dobro equals
    // divisor. Away from zero this gives 2.35; half to even keeps the even 234, giving 2.34.
    const Int128 divisor = potencia10(m_escala - casas);
    const Int128 absoluto = m_mantissa < 0 ? -m_mantissa : m_mantissa;
    Int128 q = absoluto / divisor;
    const Int128 resto = absoluto % divisor;
    const Int128 dobro = resto * 2;
    if (dobro > divisor ||
        (dobro == divisor && (modo == Arredondamento::MetadeAfastandoDoZero || (q % 2) != 0)))
        ++q;
    return Decimal(m_mantissa < 0 ? -q : q, casas);
}

QString Decimal::texto(int casas, QChar separador) const {
    Decimal d = *this;
    if (casas >= 0) {
        d = d.arredondado(casas).comEscala(casas);
    } else {
        // Trailing zeros are dropped: 1500 at scale 3 prints "1.5".
        while (d.m_escala > 0 && d.m_mantissa % 10 == 0) {
            d.m_mantissa /= 10;
            --d.m_escala;
        }
    }
    Int128 absoluto = d.m_mantissa < 0 ? -d.m_mantissa : d.m_mantissa;
    QString digitos;
    do {
        digitos.prepend(QChar(u'0' + static_cast<int>(absoluto % 10)));
        absoluto /= 10;
    } while (absoluto > 0);
    // The padding keeps a digit before the separator: mantissa 5 at scale 2 becomes "005", then
    // "0.05".
    while (digitos.size() <= d.m_escala)
        digitos.prepend(u'0');
    if (d.m_escala > 0)
        digitos.insert(digitos.size() - d.m_escala, separador);
    // A value that rounds to zero has no sign: -0.004 to 2 places gives mantissa 0 and prints
    // "0.00".
    return d.m_mantissa < 0 ? u'-' + digitos : digitos;
}

double Decimal::paraDouble() const {
    // The double is read from the decimal text, not computed from the mantissa.
    return texto().toDouble();
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int escala = std::max(a.m_escala, b.m_escala);
    return Decimal(a.comEscala(escala).m_mantissa + b.comEscala(escala).m_mantissa, escala);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int escala = std::max(a.m_escala, b.m_escala);
    const Int128 x = a.comEscala(escala).m_mantissa;
    const Int128 y = b.comEscala(escala).m_mantissa;
    // Both values are compared at the larger scale, so 1.50 equals 1.5.
    return x < y   ? std::strong_ordering::less
           : x > y ? std::strong_ordering::greater
                   : std::strong_ordering::equal;
}

} // namespace duduv
