#pragma once

#include <QString>
#include <compare>
#include <optional>

namespace duduv {

__extension__ typedef __int128 Int128; // GCC and Clang; exact sums of any realistic amount

// Exact decimal number for money and quantities: an integer mantissa and a count of
// decimal places (value = mantissa / 10^escala). Never goes through binary floating point.
class Decimal {
public:
    enum class Arredondamento { MetadeParaPar, MetadeAfastandoDoZero };

    constexpr Decimal() = default;
    static Decimal deInteiro(qint64 v) { return Decimal(v, 0); }

    // "1234.5", "-0,25", "1e-7", " 12 ": the decimal separator is given; thousands
    // separators are refused. Empty or malformed text gives nullopt.
    static std::optional<Decimal> ler(QStringView texto, QChar separador = u'.');
    // A binary double seen as its 15 significant digits, as the accounting product shows it.
    static Decimal deDouble(double v);

    Decimal arredondado(int casas, Arredondamento modo = Arredondamento::MetadeAfastandoDoZero) const;
    Decimal abs() const { return m_mantissa < 0 ? -*this : *this; }
    bool zero() const { return m_mantissa == 0; }
    bool negativo() const { return m_mantissa < 0; }
    int escala() const { return m_escala; }

    // Exactly `casas` decimals (rounding half away from zero); casas < 0 keeps the value's
    // own places without trailing zeros.
    QString texto(int casas = -1, QChar separador = u'.') const;
    double paraDouble() const;

    Decimal operator-() const { return Decimal(-m_mantissa, m_escala); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    constexpr Decimal(Int128 m, int e) : m_mantissa(m), m_escala(e) {}
    Decimal comEscala(int escala) const; // only widens

    Int128 m_mantissa = 0;
    int m_escala = 0;
};

} // namespace duduv
