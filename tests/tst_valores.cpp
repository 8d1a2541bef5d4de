/*
 * Checks the value helpers in isolation, without a database. They cover CP1252 conversion, Decimal
 * parsing, rounding and exact sums, and the sql helpers that format literals for statements.
 */
#include "db/cp1252.h"
#include "db/decimal.h"
#include "db/erros.h"
#include "db/sqlvalor.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

class TstValores : public QObject {
    Q_OBJECT

private slots:
    void cp1252_idaEVolta();
    void decimal_ler_data();
    void decimal_ler();
    void decimal_arredondar_data();
    void decimal_arredondar();
    void decimal_somasExatas();
    void sql_valores();
};

void TstValores::cp1252_idaEVolta() {
    // The text mixes CP1252 letters and punctuation with ş, a CJK letter and an emoji that CP1252
    // lacks.
    const QString texto = u"Ação – “aspas” € Œ ş 漢 😀"_s;
    const QByteArray bytes = cp1252::codificar(texto);
    // Each character outside CP1252 becomes one '?'. The emoji is also one '?', even though it
    // takes two UTF-16 units.
    QCOMPARE(bytes, QByteArray("A\xe7\xe3o \x96 \x93"
                               "aspas\x94 \x80 \x8c ? ? ?"));
    QCOMPARE(cp1252::decodificar(bytes), u"Ação – “aspas” € Œ ? ? ?"_s);
    // normalizar gives the same result as decoding the encoded bytes, and leaves text that fits
    // CP1252 unchanged.
    QCOMPARE(cp1252::normalizar(texto), u"Ação – “aspas” € Œ ? ? ?"_s);
    QCOMPARE(cp1252::normalizar(u"sem mudança"_s), u"sem mudança"_s);
}

void TstValores::decimal_ler_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<QString>("esperado"); // "-" = refused
    QTest::newRow("virgula") << "1234,5" << QChar(u',') << "1234.5";
    QTest::newRow("negativo") << "-12,30" << QChar(u',') << "-12.3";
    // Surrounding spaces are accepted.
    QTest::newRow("ponto") << " 0.001 " << QChar(u'.') << "0.001";
    // Exponents are expanded into plain digits: 1e-7 becomes seven decimal places.
    QTest::newRow("expoente") << "1e-7" << QChar(u'.') << "0.0000001";
    QTest::newRow("expoente positivo") << "2.5E3" << QChar(u'.') << "2500";
    QTest::newRow("so zeros") << "000" << QChar(u'.') << "0";
    // A thousands separator is refused rather than skipped.
    QTest::newRow("milhar recusado") << "1.234,56" << QChar(u',') << "-";
    QTest::newRow("vazio") << "" << QChar(u',') << "-";
    QTest::newRow("letras") << "12a" << QChar(u',') << "-";
    QTest::newRow("so sinal") << "-" << QChar(u',') << "-";
}

void TstValores::decimal_ler() {
    QFETCH(QString, texto);
    QFETCH(QChar, separador);
    QFETCH(QString, esperado);
    const auto d = Decimal::ler(texto, separador);
    if (esperado == u"-"_s)
        QVERIFY(!d.has_value());
    else
        QCOMPARE(d.value().texto(), esperado);
}

void TstValores::decimal_arredondar_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<bool>("paraPar");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("meia afasta") << "2.345" << 2 << false << "2.35";
    QTest::newRow("meia afasta negativo") << "-2.345" << 2 << false << "-2.35";
    // 0.00005 to 4 places lies exactly halfway. Half-to-even keeps the even 0, while 0.00015 goes
    // up to the even 2.
    QTest::newRow("meia para par desce") << "0.00005" << 4 << true << "0.0000";
    QTest::newRow("meia para par sobe") << "0.00015" << 4 << true << "0.0002";
    // -0.001 rounds to zero and prints without a minus sign.
    QTest::newRow("zero negativo some") << "-0.001" << 2 << false << "0.00";
    // texto(casas) pads with zeros up to the requested places.
    QTest::newRow("acrescenta casas") << "7" << 2 << false << "7.00";
}

void TstValores::decimal_arredondar() {
    QFETCH(QString, valor);
    QFETCH(int, casas);
    QFETCH(bool, paraPar);
    QFETCH(QString, esperado);
    // Every valor row parses with ler's default separator, so dereferencing is fine here.
    const Decimal d = *Decimal::ler(valor);
    const auto modo =
        paraPar ? Decimal::Arredondamento::MetadeParaPar : Decimal::Arredondamento::MetadeAfastandoDoZero;
    QCOMPARE(d.arredondado(casas, modo).texto(casas), esperado);
}

void TstValores::decimal_somasExatas() {
    Decimal soma;
    for (int i = 0; i < 1000; ++i)
        soma += *Decimal::ler(u"0.10"_s);
    QCOMPARE(soma.texto(2), u"100.00"_s);
    // deDouble(0.1 + 0.2) must give 0.3, so the double's representation noise is dropped.
    QCOMPARE(Decimal::deDouble(0.1 + 0.2).texto(), u"0.3"_s);
    QCOMPARE(Decimal::deDouble(1234567.89).texto(2, u','), u"1234567,89"_s);
    // Equality ignores trailing zeros.
    QVERIFY(*Decimal::ler(u"1.10"_s) == *Decimal::ler(u"1.1"_s));
    QVERIFY(*Decimal::ler(u"-3"_s) < Decimal());
}

void TstValores::sql_valores() {
    // Quotes are doubled and the whole value is wrapped in quotes, so the statement-breaking text
    // stays inside one literal.
    QCOMPARE(sql::texto(u"D'Ávila'; DROP TABLE X; --"_s), u"'D''Ávila''; DROP TABLE X; --'"_s);
    QCOMPARE(sql::inteiro(u" 0012 "_s), u"12"_s);
    QCOMPARE(sql::data(QDate(2018, 3, 1)), u"'01.03.2018'"_s);
    // Dates are written as 'dd.MM.yyyy'. ateODia gives "<" plus the next day, so 29 Feb 2016
    // becomes <'01.03.2016'.
    QCOMPARE(sql::ateODia(QDate(2016, 2, 29)), u"<'01.03.2016'"_s);
    // Empty text, a trailing semicolon, exponent form and extra words are all refused with Erro.
    for (const QString& ruim : {u"1 OR 1=1"_s, u""_s, u"2;"_s, u"1e3"_s})
        QVERIFY_THROWS_EXCEPTION(Erro, sql::inteiro(ruim));
}

QTEST_GUILESS_MAIN(TstValores)
#include "tst_valores.moc"
