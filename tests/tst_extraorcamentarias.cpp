#include "engine/gerador.h"
#include "generators/extraorcamentarias.h"
#include "suporte/geracao.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The movements of extraorcamentarias.sql over the bank accounts of bancos.sql, as a run of
// the bimester prepares them.
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& bim, qint64 entidade = 1)
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(u"bancos.sql"_s) +
                          teste::fixture(u"extraorcamentarias.sql"_s)) {
        preparar(bim, entidade);
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
    }

    QStringList gerar(const Definicao& d) { return registros(AmbienteGeracao::gerar(d)); }
    bool escrito(const Definicao& d) const { return QFileInfo::exists(g.ctx.PathXML + d.arquivo); }
};

} // namespace

class TstExtraorcamentarias : public QObject {
    Q_OBJECT

private slots:
    void movimentos_data();
    void movimentos();
    void transferencias_data();
    void transferencias();
    void cancelamento();
};

// Every record: idRecursoVinculado, numeroExtraOrcamentario, contaContabil, debitoCredito,
// despesaReceita, tipoMovimentacao, data, valor.
void TstExtraorcamentarias::movimentos_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QStringList>("registros");
    // Order 10 paid on two dates adds into one record of its first date; the revenue entries
    // of number 10 make a record of their own. A reversal of a debit-nature sheet is a credit
    // of kind "03", of a credit-nature sheet a debit, for payments and revenue entries alike;
    // order 13 nets to nothing and makes no record. A link without court code is written
    // 000000000. Movements lost by a join, of a budget sheet, of another month, year or
    // entity are absent.
    QTest::newRow("03") << "03" << qint64(1)
                        << QStringList{u"001000000|0000000000010|21310000000000000|C|D|01|2018-05-15|150.00"_s,
                                       u"001000000|0000000000010|21881010100000000|C|R|02|2018-05-30|10.00"_s,
                                       u"000000000|0000000000011|11350000000000000|C|D|03|2018-05-20|30.00"_s,
                                       u"000000000|0000000000012|11350000000000000|D|D|01|2018-05-21|40.00"_s,
                                       u"001000000|0000000000019|21310000000000000|D|D|03|2018-05-25|15.00"_s,
                                       u"001000000|0000000000031|21881010100000000|D|R|03|2018-06-05|4.00"_s};
    QTest::newRow("03 outra entidade")
        << "03" << qint64(2)
        << QStringList{u"001000000|0000000000022|21310000000000000|C|D|01|2018-05-10|20.00"_s};
    QTest::newRow("01: sem movimentos, arquivo sem registros") << "01" << qint64(1) << QStringList{};
}

void TstExtraorcamentarias::movimentos() {
    QFETCH(QString, bim);
    QFETCH(qint64, entidade);
    QFETCH(QStringList, registros);
    Ambiente a(bim, entidade);
    QCOMPARE(a.gerar(geradores::RecDespExtraOrcamentarias()), registros);
    QVERIFY(a.escrito(geradores::RecDespExtraOrcamentarias()));
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), registros.isEmpty() ? 3 : 1);
}

// Every record: idRecursoVinculado, numeroLancamento, tipoTransferencia, data, valor,
// descricao. The orders of one transfer that say the same make one record, two names two;
// the origin account gives the entity and the link ("0" without one); a null or empty name
// is "TRANSFERENCIA BANCARIA"; the month counts whatever the year.
void TstExtraorcamentarias::transferencias_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QStringList>("registros");
    QTest::newRow("03") << "03" << qint64(1)
                        << QStringList{u"001000000|0000000000001|03|2018-05-10|500.00|SUPRIMENTO"_s,
                                       u"0|0000000000002|03|2018-06-12|80.00|TRANSFERENCIA BANCARIA"_s,
                                       u"001000000|0000000000003|03|2018-06-15|30.00|IDA"_s,
                                       u"001000000|0000000000003|03|2018-06-15|30.00|VOLTA"_s,
                                       u"001000000|0000000000006|03|2017-05-20|7.00|ANO ANTERIOR"_s};
    QTest::newRow("03 outra entidade")
        << "03" << qint64(2) << QStringList{u"002000000|0000000000004|03|2018-06-15|9.00|OUTRA ENTIDADE"_s};
    QTest::newRow("02") << "02" << qint64(1)
                        << QStringList{u"001000000|0000000000005|03|2018-04-15|8.00|ABRIL"_s};
}

void TstExtraorcamentarias::transferencias() {
    QFETCH(QString, bim);
    QFETCH(qint64, entidade);
    QFETCH(QStringList, registros);
    Ambiente a(bim, entidade);
    QCOMPARE(a.gerar(geradores::Transferencias()), registros);
    QVERIFY(a.escrito(geradores::Transferencias()));
}

// A cancel (asked when the file starts, seen after the first row) leaves no file.
void TstExtraorcamentarias::cancelamento() {
    Ambiente a(u"03"_s);
    a.pessoa.aoProcessarEventos = [&] { a.g.ctx.cancelar = true; };
    a.gerar(geradores::RecDespExtraOrcamentarias());
    QVERIFY(!a.escrito(geradores::RecDespExtraOrcamentarias()));
    a.g.CdsGerando.ultimo();
    QVERIFY(a.g.CdsGerando.texto(u"REGISTROS").isEmpty());
}

QTEST_GUILESS_MAIN(TstExtraorcamentarias)
#include "tst_extraorcamentarias.moc"
