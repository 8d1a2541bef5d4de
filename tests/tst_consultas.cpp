/*
 * Tests TdmGerador's look-up helpers over the basic fixture. They cover levels derived from
 * revenue and expense codes, revenue names and types read from a cached catalogue, and the
 * synthetic-account check that filters cdsVer. They also cover the journal checks on an empty
 * period, the journal lock kept in TABEMPRESA, and ACERTA_ERRO's shortening of account codes.
 * Ambiente builds a fresh installation per test with entity 1 in the context, and each test drives
 * g directly and reads results back through dm, trava() or cdsVer.
 */
#include "engine/gerador.h"
#include "suporte/geracao.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Extra SQL runs after the basic fixture; entity 1 is the company whose lock the lock and
// correction tests read through trava().
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& sql = {}) : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + sql) {
        g.ctx.Entidade = u"1"_s;
    }
};

} // namespace

class TstConsultas : public QObject {
    Q_OBJECT

private slots:
    void nivelReceita_data();
    void nivelReceita();
    void nivelDespesa_data();
    void nivelDespesa();
    void receitas();
    void sinteticaComFilhos();
    void sinteticaComFilhosSegueALista();
    void conferencias_semLancamentos();
    void travaDiario_data();
    void travaDiario();
    void acertaErro_semTrava();
    void acertaErro_restauraATravaQuandoFalha();
};

// The level is the place of the last non-zero piece, with each of the four leading digits one
// level and each two-digit group one more. So 1002.00.01 gives 06 despite the zero group between,
// all zeros give an empty level, the short code gives 10, and anything past position 22 is
// ignored.
void TstConsultas::nivelReceita_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nivel");
    QTest::newRow("01") << "1000.00.00.00.00.00.00"
                        << "01";
    QTest::newRow("05") << "1112.50.00.00.00.00.00"
                        << "05";
    QTest::newRow("10") << "1112.50.01.01.01.01.01"
                        << "10";
    QTest::newRow("zeros") << "0000.00.00.00.00.00.00"
                           << "";
    QTest::newRow("curto") << "1000.00.00"
                           << "10";
    QTest::newRow("04") << "1112.00.00.00.00.00.00"
                        << "04";
    QTest::newRow("depois da posicao 22 nao conta") << "1000.00.00.00.00.00.00.99"
                                                    << "01";
    QTest::newRow("buraco no meio") << "1002.00.01.00.00.00.00"
                                    << "06";
}

void TstConsultas::nivelReceita() {
    QFETCH(QString, codigo);
    QFETCH(QString, nivel);
    QCOMPARE(TdmGerador::NIVEL_RECEITA(codigo), nivel);
}

void TstConsultas::nivelDespesa_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nivel");
    QTest::newRow("04") << "3.1.90.11.00.00.00.00.00"
                        << "04";
    QTest::newRow("01") << "3.0.00.00.00.00.00.00.00"
                        << "01";
    QTest::newRow("09") << "3.3.90.39.01.01.01.01.01"
                        << "09";
    QTest::newRow("zeros") << "0.0.00.00.00.00.00.00.00"
                           << "";
}

void TstConsultas::nivelDespesa() {
    QFETCH(QString, codigo);
    QFETCH(QString, nivel);
    QCOMPARE(TdmGerador::NIVEL_REUBRICA_DESPESA(codigo), nivel);
}

void TstConsultas::receitas() {
    Ambiente a(uR"(
        INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO) VALUES ('1112.50.00.00.00.00.00.00', 'IPTU – Área urbana, "centro"', 5, 'S');
        INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO) VALUES ('1112.50.01.00.00.00.00.00', 'IPTU PRINCIPAL', 6, 'A');
        COMMIT;)"_s);
    // The name comes back with accents stripped, the long dash turned into '-', and the comma and
    // quotes turned into spaces. Codes are matched on their first 22 characters, so the trailing
    // .99 is ignored.
    QCOMPARE(a.g.RETORNA_NOME_RECEITA(u"1112.50.00.00.00.00.00.99"_s), u"IPTU - Area urbana   centro "_s);
    QCOMPARE(a.g.RETORNA_TIPO_RECEITA(u"1112.50.01.00.00.00.00"_s), u"A"_s);
    // An unknown code gives the fixed not-found name and type S.
    QCOMPARE(a.g.RETORNA_NOME_RECEITA(u"9999.99.99.99.99.99.99"_s), u"NÃO ENCONTRADO"_s);
    QCOMPARE(a.g.RETORNA_TIPO_RECEITA(u"9999.99.99.99.99.99.99"_s), u"S"_s);
    // The catalogue is cached: a change after the first look-up is not seen.
    a.inst.executar(u"UPDATE RECTAB SET TIPO = 'X'; COMMIT;"_s);
    QCOMPARE(a.g.RETORNA_TIPO_RECEITA(u"1112.50.01.00.00.00.00"_s), u"A"_s);
}

void TstConsultas::sinteticaComFilhos() {
    Ambiente a;
    for (const auto& [codigo, tipo] : {std::pair{u"1112.50.00.00.00.00.00"_s, u"S"_s},
                                       {u"1112.50.01.00.00.00.00"_s, u"S"_s},
                                       {u"1113.05.01.00.00.00.00"_s, u"A"_s}}) {
        a.g.cdsVer.acrescentar();
        a.g.cdsVer.definir(u"CODRE", codigo);
        a.g.cdsVer.definir(u"TIPO", tipo);
        a.g.cdsVer.gravar();
    }
    QVERIFY(!a.g.SINTETICA_COM_FILHOS(u"1112.50.00.00.00.00.00", u"5")); // only synthetic below 1112.50.
    // True only when an analytic row (TIPO A) shares the code's prefix up to the given level:
    // 1113.05 at level 5 finds 1113.05.01, and 1000 at level 1 takes every code starting with 1.
    QVERIFY(a.g.SINTETICA_COM_FILHOS(u"1113.05.00.00.00.00.00", u"5"));
    QVERIFY(a.g.SINTETICA_COM_FILHOS(u"1000.00.00.00.00.00.00", u"1"));
    // At level 10 the prefix is the whole code, which matches only the synthetic row itself.
    QVERIFY(!a.g.SINTETICA_COM_FILHOS(u"1112.50.01.00.00.00.00", u"10"));
    QVERIFY(a.g.cdsVer.filtrado()); // the filter stays on
}

// The check follows the list as it changes between calls (a row added, the list reloaded),
// and leaves visible exactly the analytic accounts below the code, in the list's order.
void TstConsultas::sinteticaComFilhosSegueALista() {
    Ambiente a;
    Cds& ver = a.g.cdsVer;
    auto acrescentar = [&](const QString& codigo, const QString& tipo) {
        ver.acrescentar();
        ver.definir(u"CODRE", codigo);
        ver.definir(u"TIPO", tipo);
        ver.gravar();
    };
    auto visiveis = [&] {
        QStringList codigos;
        for (ver.primeiro(); !ver.fim(); ver.proximo())
            codigos << ver.texto(u"CODRE");
        return codigos;
    };
    acrescentar(u"1112.50.02.00.00.00.00"_s, u"A"_s);
    acrescentar(u"1112.50.00.00.00.00.00"_s, u"S"_s);
    acrescentar(u"1112.51.00.00.00.00.00"_s, u"A"_s);
    // No analytic row starts with 1112.50.01 yet, since 1112.50.02 and 1112.51 differ within the
    // first six pieces, so the filter leaves nothing visible.
    QVERIFY(!a.g.SINTETICA_COM_FILHOS(u"1112.50.01.00.00.00.00", u"6"));
    QVERIFY(visiveis().isEmpty());

    acrescentar(u"1112.50.01.03.00.00.00"_s, u"A"_s); // added while the filter is on
    acrescentar(u"1112.50.01.01.00.00.00"_s, u"A"_s);
    // Rows added while the filter is on are still considered, and visible rows keep the order they
    // were added in, not code order.
    QVERIFY(a.g.SINTETICA_COM_FILHOS(u"1112.50.01.00.00.00.00", u"6"));
    QCOMPARE(visiveis(), (QStringList{u"1112.50.01.03.00.00.00"_s, u"1112.50.01.01.00.00.00"_s}));
    // At level 5 the prefix 1112.50 also takes 1112.50.02, while the synthetic 1112.50.00 stays
    // hidden.
    QVERIFY(a.g.SINTETICA_COM_FILHOS(u"1112.50.00.00.00.00.00", u"5"));
    QCOMPARE(visiveis(), (QStringList{u"1112.50.02.00.00.00.00"_s, u"1112.50.01.03.00.00.00"_s,
                                      u"1112.50.01.01.00.00.00"_s}));

    // Reloaded as the revenue register does, without the accounts below 1112.50.01.
    const Layout layout = ver.layout();
    // The saved layout lets recriar rebuild the same columns with no rows, and the filter is
    // dropped first.
    ver.removerFiltro();
    ver.recriar(layout);
    acrescentar(u"1112.50.01.00.00.00.00"_s, u"S"_s);
    acrescentar(u"1112.50.02.00.00.00.00"_s, u"A"_s);
    QVERIFY(!a.g.SINTETICA_COM_FILHOS(u"1112.50.01.00.00.00.00", u"6"));
    // In the rebuilt list the prefix 1112 finds only 1112.50.02; the rows from before the reload
    // are gone.
    QVERIFY(a.g.SINTETICA_COM_FILHOS(u"1112.00.00.00.00.00.00", u"4"));
    QCOMPARE(visiveis(), QStringList{u"1112.50.02.00.00.00.00"_s});
}

void TstConsultas::conferencias_semLancamentos() {
    Ambiente a;
    // With no entries in the period, both journal checks pass and leave no message for the user.
    QVERIFY(a.g.CONFERE_RECEITA_DIARIO(QDate(2018, 5, 1), QDate(2018, 6, 30)));
    QVERIFY(a.g.CONFERE_DESPESA_DIARIO(QDate(2018, 5, 1), QDate(2018, 6, 30)));
    QVERIFY(a.pessoa.mensagens.isEmpty());
}

// (stored lock, date given) -> lock afterwards
void TstConsultas::travaDiario_data() {
    QTest::addColumn<QDate>("atual");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("depois");
    // The stored lock only moves forward: a missing or earlier one becomes the given date, and a
    // later one is kept.
    QTest::newRow("sem trava") << QDate() << QDate(2018, 6, 30) << QDate(2018, 6, 30);
    QTest::newRow("anterior avanca") << QDate(2018, 4, 30) << QDate(2018, 6, 30) << QDate(2018, 6, 30);
    QTest::newRow("igual regrava") << QDate(2018, 6, 30) << QDate(2018, 6, 30) << QDate(2018, 6, 30);
    QTest::newRow("posterior nunca volta") << QDate(2018, 8, 31) << QDate(2018, 6, 30) << QDate(2018, 8, 31);
}

void TstConsultas::travaDiario() {
    QFETCH(QDate, atual);
    QFETCH(QDate, data);
    QFETCH(QDate, depois);
    Ambiente a;
    if (atual.isValid())
        a.dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = 1"_s, {atual});
    a.g.TRAVA_DIARIO(data);
    QCOMPARE(a.trava(), depois);
    // With no entity in the context, TRAVA_DIARIO leaves the lock alone, even for a later date.
    a.g.ctx.Entidade.clear();
    a.g.TRAVA_DIARIO(QDate(2030, 1, 1));
    QCOMPARE(a.trava(), depois);
}

void TstConsultas::acertaErro_semTrava() {
    Ambiente a(uR"(
        INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('111110210000000000', 'A');
        INSERT INTO DESCON (CONTA, BALCO, BALCO_TCE) VALUES ('1', '111110210000000000', 'x');
        INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE) VALUES (1, 1, '01.01.2018', '111110210000000000', 1);
        COMMIT;)"_s);
    // ACERTA_ERRO cuts the 18-character codes to 17 in CONPLA_TCE and CONDIA_TCE, and rewrites
    // DESCON.BALCO_TCE from the cut BALCO; with no lock stored, none is left afterwards.
    a.g.ACERTA_ERRO();
    QCOMPARE(a.dm.consultar(u"SELECT BALCO FROM CONPLA_TCE"_s).texto(u"BALCO"), u"11111021000000000"_s);
    QCOMPARE(a.dm.consultar(u"SELECT BALCO_TCE FROM DESCON"_s).texto(u"BALCO_TCE"), u"11111021000000000"_s);
    QCOMPARE(a.dm.consultar(u"SELECT BALCO FROM CONDIA_TCE"_s).texto(u"BALCO"), u"11111021000000000"_s);
    QVERIFY(!a.trava().isValid());
}

// A correction the database refuses: the error goes on to the caller, and the entity's
// lock is back as it was, in the same transaction: the lifting is undone with it.
void TstConsultas::acertaErro_restauraATravaQuandoFalha() {
    // T_CONDIA_FECHADO makes every CONDIA_TCE update fail, and T_TRAVA_VISTA renames the company
    // whenever the lock is set to NULL, so a committed lifting would leave a trace in NOME.
    Ambiente a(uR"(
        UPDATE TABEMPRESA SET TRAVADIARIO = '30.04.2018' WHERE EMPRESA = 1;
        CREATE EXCEPTION E_DIARIO_FECHADO 'diário fechado';
        SET TERM ^ ;
        CREATE TRIGGER T_CONDIA_FECHADO FOR CONDIA_TCE BEFORE UPDATE AS
        BEGIN
          EXCEPTION E_DIARIO_FECHADO;
        END^
        CREATE TRIGGER T_TRAVA_VISTA FOR TABEMPRESA BEFORE UPDATE AS
        BEGIN
          IF (NEW.TRAVADIARIO IS NULL) THEN NEW.NOME = 'SEM TRAVA';
        END^
        SET TERM ; ^
        INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE) VALUES (1, 1, '01.01.2018', '111110210000000000', 1);
        COMMIT;)"_s);
    QVERIFY_THROWS_EXCEPTION(ErroBanco, a.g.ACERTA_ERRO());
    QCOMPARE(a.trava(), QDate(2018, 4, 30));
    // Nothing of the lifting stays: the trigger's mark went back with the failed correction.
    QCOMPARE(a.dm.consultar(u"SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1"_s).texto(u"NOME"),
             u"PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
}

QTEST_GUILESS_MAIN(TstConsultas)
#include "tst_consultas.moc"
