// The synthetic municipality of the full-run benchmark, at a tiny scale: duduv-gerar runs
// the 6th bimester and the closing remittance of the city hall on it past every check of
// the run, and the synthetic year reaches the files (the demo's data alone makes far fewer
// records of them).
#include "municipio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using Minimos = QMap<QString, int>;

class TstMunicipio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void remessaPassaAsVerificacoes_data();
    void remessaPassaAsVerificacoes();

private:
    QTemporaryDir m_pasta;
    duduv::bench::Municipio m_municipio;
};

void TstMunicipio::initTestCase() {
    QVERIFY(m_pasta.isValid());
    m_municipio = duduv::bench::montarMunicipio(m_pasta.filePath(u"municipio"_s), duduv::bench::escala(0.002));
}

void TstMunicipio::remessaPassaAsVerificacoes_data() {
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<Minimos>("minimos"); // records more than the demo alone has
    QTest::newRow("6º bimestre") << u"06"_s
                                 << Minimos{{u"MovimentoContabil.xml"_s, 150}, {u"Receita.xml"_s, 50},
                                                       {u"BalanceteReceita.xml"_s, 50},
                                                       {u"BalanceteDespesa.xml"_s, 12}, {u"Empenho.xml"_s, 1},
                                                       {u"Liquidacao.xml"_s, 1}, {u"Pagamento.xml"_s, 1}};
    QTest::newRow("7ª remessa") << u"07"_s
                                << Minimos{{u"MovimentoContabil.xml"_s, 1000},
                                                      {u"BalanceteVerificacao.xml"_s, 200}};
}

void TstMunicipio::remessaPassaAsVerificacoes() {
    QFETCH(QString, referencia);
    QFETCH(Minimos, minimos);
    QProcess p;
    p.start(QStringLiteral(DUDUV_GERAR), {u"--programa"_s, m_municipio.programa, u"--referencia"_s, referencia,
                                          u"--entidade"_s, u"1"_s, u"--saida"_s, m_municipio.remessas, u"--json"_s});
    QVERIFY(p.waitForFinished(120000));
    const QJsonObject r = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QCOMPARE(r[u"desfecho"_s].toString(), u"gerado"_s);
    QMap<QString, int> registros;
    for (const QJsonValue& a : r[u"arquivos"_s].toArray())
        registros.insert(a[u"ARQUIVO"_s].toString(), a[u"REGISTROS"_s].toInt());
    QVERIFY(registros.contains(u"InfoRemessa.xml"_s));
    for (auto it = minimos.begin(); it != minimos.end(); ++it)
        QVERIFY2(registros.value(it.key()) >= it.value(),
                 qPrintable(u"%1: %2 registros"_s.arg(it.key()).arg(registros.value(it.key()))));
}

QTEST_GUILESS_MAIN(TstMunicipio)
#include "tst_municipio.moc"
