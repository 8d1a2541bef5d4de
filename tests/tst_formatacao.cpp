/*
 * Tests the formatting helpers. Ret is checked through a table of (kind, text, width) rows with
 * their expected output, and through a second table of inputs that must throw ErroConversao.
 * Rounding, currency, size, zero padding, space replacement and the SQL filter builder are checked
 * with direct comparisons. Each _data slot declares columns and rows, and QtTest runs the slot of
 * the same name once per row, reading the values with QFETCH. Budget unit rows are checked against
 * both unidadeOrcamentaria and Ret kind "I" width 4, so the two must keep giving the same text.
 */
#include "db/sqlvalor.h"
#include "engine/valores.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

// QtTest runs every private slot as a test function and pairs each name_data slot with the slot
// called name.
class TstFormatacao : public QObject {
    Q_OBJECT

private slots:
    void ret_data();
    void ret();
    void ret_invalidos_data();
    void ret_invalidos();
    void arredondaNegativo_data();
    void arredondaNegativo();
    void moedaEKb();
    void operacoesPequenas();
    void unidadeOrcamentaria_data();
    void unidadeOrcamentaria();
};

// (kind, value, width) -> text: the cases people report and a few more that matter.
void TstFormatacao::ret_data() {
    // Rows stream their values with << in this column order, and each value must convert to the
    // declared column type.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("esperado");

    // Kind "I" rows: digits are kept and read as a number, so leading zeros and the sign drop. The
    // result is cut to its leftmost width digits or padded with zeros on the left. Example:
    // "00201" at width 4 becomes 201, padded to 0201. Empty or letter-only input gives "0", and
    // lowercase "i" works the same.
    QTest::newRow("I zeros mantidos") << "I"
                                      << "0012" << 4 << "0012";
    QTest::newRow("I corta a esquerda") << "I"
                                        << "12345" << 4 << "1234";
    QTest::newRow("I vazio") << "I"
                             << "" << 4 << "0";
    QTest::newRow("I so letras") << "i"
                                 << "abc" << 4 << "0";
    QTest::newRow("I cnpj com mascara") << "I"
                                        << "01.234.567/0001-89" << 14 << "01234567000189";
    QTest::newRow("I ate dez digitos sem zeros") << "I"
                                                 << "0000000012" << 2 << "12";
    QTest::newRow("I zeros") << "I"
                             << "0000" << 1 << "0";
    QTest::newRow("I preenche") << "I"
                                << "1" << 2 << "01";
    QTest::newRow("I negativo perde o sinal") << "I"
                                              << "-15" << 3 << "015";
    QTest::newRow("I bimestre") << "I"
                                << "03" << 1 << "3";
    QTest::newRow("I unidade 00201") << "I"
                                     << "00201" << 4 << "0201";

    // Kind "V" accepts a comma or a point as the decimal mark and prints a point with width
    // decimals, rounding halves away from zero. Empty input gives "0.00" whatever the width.
    QTest::newRow("V virgula") << "V"
                               << "1234,5" << 2 << "1234.50";
    QTest::newRow("V negativo") << "V"
                                << "-12,3" << 2 << "-12.30";
    QTest::newRow("V arredonda afastando") << "V"
                                           << "2,345" << 2 << "2.35";
    QTest::newRow("V vazio") << "V"
                             << "" << 9 << "0.00";
    QTest::newRow("V uma casa") << "V"
                                << "2,25" << 1 << "2.3";
    // This row and the next pin more than one plain rounding: 0,004951 lies below half a cent yet
    // must give 0.01, while 0,00005 must give 0.00.
    QTest::newRow("V quatro casas para par") << "V"
                                             << "0,00005" << 2 << "0.00";
    QTest::newRow("V quinta casa sobe") << "V"
                                        << "0,004951" << 2 << "0.01";
    QTest::newRow("V negativo meio") << "v"
                                     << "-0,005" << 2 << "-0.01";
    QTest::newRow("V ponto aceito") << "V"
                                    << "1234.5" << 2 << "1234.50";
    QTest::newRow("V grande") << "V"
                              << "123456789012,345" << 2 << "123456789012.35";

    // Kind "S" strips accents except on Î, turns & into E, and turns commas, quotes and
    // apostrophes into spaces before cutting to width. The emoji row shows one character outside
    // code page 1252 becoming one space, even though it is two UTF-16 units. The curly quotes stay
    // because 1252 has them.
    QTest::newRow("S acentos e simbolos") << "S"
                                          << "Ação & Cia, Ltda" << 100 << "Acao E Cia  Ltda";
    QTest::newRow("S largura 2") << "S"
                                 << "ÁGUA" << 2 << "AG";
    QTest::newRow("S I circunflexo fica") << "S"
                                          << "ÎÍ" << 5 << "ÎI";
    QTest::newRow("S travessao e ordinais") << "S"
                                            << "1ª – 2º 30°" << 20 << "1a - 2o 30o";
    QTest::newRow("S fora do 1252 vira espaco") << "S"
                                                << "Café 😀 “x”" << 20 << "Cafe   “x”";
    QTest::newRow("S aspas e apostrofo") << "S"
                                         << "D'Ávila \"x\"" << 20 << "D Avila  x ";
    QTest::newRow("S largura zero") << "S"
                                    << "abc" << 0 << "";

    // Kind "D" turns dd/mm/yyyy into yyyy-mm-dd, ignores a trailing time, leaves empty input
    // empty, and cuts from the right, so width 4 keeps the year.
    QTest::newRow("D data") << "D"
                            << "05/03/2018" << 10 << "2018-03-05";
    QTest::newRow("D vazio") << "D"
                             << "" << 10 << "";
    QTest::newRow("D com hora") << "D"
                                << "30/06/2018 15:30:00" << 10 << "2018-06-30";
    // Two-digit years: 00 to 49 in this century, 50 to 99 in the last (the window of the
    // platform the accounting product runs on).
    QTest::newRow("D ano 18") << "D"
                              << "05/03/18" << 10 << "2018-03-05";
    QTest::newRow("D ano 49") << "D"
                              << "01/01/49" << 10 << "2049-01-01";
    QTest::newRow("D ano 50") << "D"
                              << "01/01/50" << 10 << "1950-01-01";
    QTest::newRow("D ano 99") << "D"
                              << "31/12/99" << 10 << "1999-12-31";
    QTest::newRow("D corta") << "d"
                             << "05/03/2018" << 4 << "2018";
}

void TstFormatacao::ret() {
    QFETCH(QString, tipo);
    QFETCH(QString, valor);
    QFETCH(int, tamanho);
    QFETCH(QString, esperado);
    QCOMPARE(Ret(tipo, valor, tamanho), esperado);
}

// Parse failures only. The "1.234,56" row shows that a thousands point combined with a decimal
// comma is rejected, although "1234.5" and "1234,5" each parse on their own.
void TstFormatacao::ret_invalidos_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::newRow("data invalida") << "D"
                                   << "31/02/2018";
    QTest::newRow("data texto") << "D"
                                << "ontem";
    QTest::newRow("valor texto") << "V"
                                 << "doze";
    QTest::newRow("valor com milhar") << "V"
                                      << "1.234,56";
}

void TstFormatacao::ret_invalidos() {
    QFETCH(QString, tipo);
    QFETCH(QString, valor);
    // The width is fixed at 10 because the exception must come from reading the value, not from
    // its length.
    QVERIFY_THROWS_EXCEPTION(ErroConversao, Ret(tipo, valor, 10));
}

void TstFormatacao::arredondaNegativo_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("negativo") << "-12.345" << 2 << "12.35";
    QTest::newRow("positivo") << "12.344" << 2 << "12.34";
    QTest::newRow("zero casas") << "-0.5" << 0 << "1";
}

void TstFormatacao::arredondaNegativo() {
    QFETCH(QString, valor);
    QFETCH(int, casas);
    QFETCH(QString, esperado);
    // Decimal::ler is dereferenced without a check because every row holds a valid number.
    QCOMPARE(arredonda_negativo(*Decimal::ler(valor), casas).texto(casas), esperado);
}

void TstFormatacao::moedaEKb() {
    // Currency uses dot grouping and a comma with two decimals. Rounding can carry into a new
    // group, so 999.999 gives 1.000,00, and a default Decimal prints as 0,00.
    QCOMPARE(formatarMoeda(*Decimal::ler(u"1234567.891"_s)), u"1.234.567,89"_s);
    QCOMPARE(formatarMoeda(*Decimal::ler(u"-0.5"_s)), u"-0,50"_s);
    QCOMPARE(formatarMoeda(Decimal()), u"0,00"_s);
    QCOMPARE(formatarMoeda(*Decimal::ler(u"999.999"_s)), u"1.000,00"_s);
    // Bytes are divided by 1024 and shown with three decimals: 2560/1024 = 2.5 gives "2,500", and
    // 1000/1024 = 0.9766 gives "0,977".
    QCOMPARE(formatarKb(2560), u"2,500 Kb"_s);
    QCOMPARE(formatarKb(0), u"0,000 Kb"_s);
    QCOMPARE(formatarKb(1000), u"0,977 Kb"_s);
}

void TstFormatacao::operacoesPequenas() {
    // Longer input keeps its left part: "123456" at 5 gives "12345".
    QCOMPARE(ZerosEsquerda(u"12", 5), u"00012"_s);
    QCOMPARE(ZerosEsquerda(u"123456", 5), u"12345"_s);
    QCOMPARE(Arredonda(2, *Decimal::ler(u"2.345"_s)).texto(2), u"2.35"_s);
    // Halves round away from zero, so -2.5 gives -3.
    QCOMPARE(Arredonda(0, *Decimal::ler(u"-2.5"_s)).texto(0), u"-3"_s);
    QCOMPARE(TrocaEspacos(u"LIQ 01 A"_s), u"LIQ_01_A"_s);
    // Terms split on ';' and are upper-cased. The first term becomes a prefix match and each later
    // term a contains match, all joined by AND. A space after ';' stays in the term, giving '%
    // DE%'.
    QCOMPARE(sql::MontaFiltro(u"TITCO"_s, u"caixa;banco"_s),
             u" (Upper(TITCO) like 'CAIXA%') AND  (Upper(TITCO) like '%BANCO%')"_s);
    QCOMPARE(sql::MontaFiltro(u"TITCO"_s, u"abc; de"_s),
             u" (Upper(TITCO) like 'ABC%') AND  (Upper(TITCO) like '% DE%')"_s);
    QCOMPARE(sql::MontaFiltro(u"TITCO"_s, u"caixa"_s), u" (Upper(TITCO) like 'CAIXA%')"_s);
    // What a person types never escapes its quotes.
    QCOMPARE(sql::MontaFiltro(u"TITCO"_s, u"x') OR (1=1"_s), u" (Upper(TITCO) like 'X'') OR (1=1%')"_s);
}

// Organ and unit joined -> the budget unit every file names: the register's rule, so that
// an organ of three characters keeps its units apart (005+01 and 005+02) as the register does.
void TstFormatacao::unidadeOrcamentaria_data() {
    // Worked cases: "00501" drops its leading zeros to 501 and pads to 0501, while "12301" is
    // longer than four digits and keeps 1230.
    QTest::addColumn<QString>("orgaoEUnidade");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("órgão de dois caracteres") << "0201"
                                              << "0201";
    QTest::newRow("órgão 005, unidade 01") << "00501"
                                           << "0501";
    QTest::newRow("órgão 005, unidade 02") << "00502"
                                           << "0502";
    QTest::newRow("órgão 010") << "01001"
                               << "1001";
    QTest::newRow("órgão 123 corta a direita") << "12301"
                                               << "1230";
    QTest::newRow("zeros à esquerda completam") << "101"
                                                << "0101";
    QTest::newRow("corte de resto a pagar") << "0203"
                                            << "0203";
    QTest::newRow("vazio") << ""
                           << "0";
}

void TstFormatacao::unidadeOrcamentaria() {
    QFETCH(QString, orgaoEUnidade);
    QFETCH(QString, esperado);
    // The qualification is needed because inside this member the unqualified name would find the
    // test slot itself.
    QCOMPARE(duduv::unidadeOrcamentaria(orgaoEUnidade), esperado);
    // The register writes its units by kind "I", 4.
    QCOMPARE(Ret(u"I", orgaoEUnidade, 4), esperado);
}

// This builds main around a QCoreApplication. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TstFormatacao)
#include "tst_formatacao.moc"
