#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/contabil.h"
#include "generators/cronograma.h"
#include "suporte/geracao.h"
#include "suporte/numeracao_literal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Updates that fail at the N-th numbered line once armed (N in FALHA), and a journal that
// refuses changes to the lines of a locked entity, as the accounting product guards its
// closed journal.
const QString kFalha = uR"(
    CREATE TABLE FALHA (NA_GRAVACAO INTEGER);
    CREATE SEQUENCE G_GRAVACOES;
    CREATE EXCEPTION E_FALHA 'falha simulada na gravação';
    SET TERM ^ ;
    CREATE TRIGGER T_FALHA FOR CONDIA_TCE BEFORE UPDATE AS
    BEGIN
      IF (NEW.SEQ_SAGRES IS NOT NULL AND EXISTS (SELECT 1 FROM FALHA)) THEN
        IF (GEN_ID(G_GRAVACOES, 1) = (SELECT NA_GRAVACAO FROM FALHA)) THEN EXCEPTION E_FALHA;
    END^
    SET TERM ; ^
    COMMIT;)"_s;

// Three hundred more lines of May: a hundred entries of three lines.
const QString kMaio = uR"(
    SET TERM ^ ;
    EXECUTE BLOCK AS
      DECLARE I INTEGER = 0;
    BEGIN
      WHILE (I < 300) DO
      BEGIN
        INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI)
        VALUES (1000 + :I, 1, '25.05.2018', IIF(MOD(:I, 3) = 0, '11200000000000000', '51000000000000000'), 10, '1.1-09',
                'M' || (:I / 3), IIF(MOD(:I, 3) = 0, 2, 0), IIF(MOD(:I, 3) = 0, 0, 1));
        I = I + 1;
      END
    END^
    SET TERM ; ^
    COMMIT;)"_s;

const QString kDiarioTravado = uR"(
    CREATE EXCEPTION E_DIARIO_TRAVADO 'diário travado';
    SET TERM ^ ;
    CREATE TRIGGER T_DIARIO_TRAVADO FOR CONDIA_TCE BEFORE UPDATE AS
    BEGIN
      IF (EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.EMPRESA = NEW.UG AND E.TRAVADIARIO >= CAST(NEW.DATAE AS DATE))) THEN
        EXCEPTION E_DIARIO_TRAVADO;
    END^
    SET TERM ; ^
    COMMIT;)"_s;

// More lines around the fixture's: the other entity and an entity without a register, a
// minute before the end of the 3rd and 6th bimesters, no account, amounts of zero and null.
const QString kOutrasEntidades = uR"(
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (201, 2, '30.06.2018 23:59:59', '11200000000000000', 10, '1.1-02', 'L', 3, 0, 'CÂMARA, ÚLTIMO MINUTO');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (202, 1, '30.06.2018 23:59:59', '51000000000000000', 10, '1.1-02', 'L2', 0, 7, 'ÚLTIMO MINUTO');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (203, 1, '20.05.2018', NULL, 10, '1.1-01', 'Z', 8, 8, 'SEM CONTA');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (204, 1, '20.05.2018', '11200000000000000', 10, '1.1-01', 'Z', 0, 0, 'ZERADA');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (205, 1, '20.05.2018', '51000000000000000', 10, '1.1-01', 'Z', NULL, 4, 'DÉBITO NULO');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (206, 9, '20.05.2018', '11200000000000000', 10, '1.1-01', 'Z', 2, 0, 'SEM CADASTRO');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (207, 2, '15.11.2018', '71000000000000000', 10, '1.1-05', 'N', 6, 6, 'CÂMARA, OS DOIS LADOS');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (208, 2, '31.12.2018 23:59:59', '11200000000000000', 34, NULL, 'FIM', 0, 9, 'CÂMARA, ENCERRAMENTO');
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (209, 1, '31.12.2018 23:59:59', '51000000000000000', 34, NULL, 'FIM', 0, 9, NULL);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI) VALUES (210, 2, '20.11.2018', '11200000000000000', 33, '8.13-23', 'F', 0, 0, 'CÂMARA, ZERADA');
    COMMIT;)"_s;

// The movement statement as first written, kept as the reference: debits and credits of
// every entity joined by UNION, the run's entity kept afterwards by SQL's filter.
QString movimentoLiteral(const Contexto& c) {
    const QString limite = c.Bim == u"07"_s ? u"34"_s : u"30"_s;
    const QString evento = c.Bim == u"06"_s ? geradores::balancete::clausulaEvento(c.Bim, u"A"_s) : QString();
    const QString periodo = c.Bim == u"07"_s
                                ? u"WHERE A.DATAE >= "_s + sql::data(dataDoPeriodo(c.dtini)) +
                                      u" AND A.DATAE "_s + sql::ateODia(dataDoPeriodo(c.dtfim)) + u" "_s
                                : u"WHERE EXTRACT(MONTH FROM A.DATAE) IN ("_s + sql::inteiro(c.Mes1) +
                                      u", "_s + sql::inteiro(c.Mes2) + u") "_s;
    auto select = [&](const QString& identificador, const QString& coluna) {
        return u"SELECT A.UG AS EMPRESA, A.SEQUENCIA AS NUMEROREGISTRO, A.SEQ_SAGRES AS "
               u"NUMEROLANCAMENTO, A.BALCO AS CONTACONTABIL, '"_s +
               identificador + u"' AS IDENTIFICADOR, A.DATAE AS DATALANCAMENTO, A."_s + coluna +
               u" AS VALOR, A.DISCRI AS HISTORICO FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG "_s +
               periodo + u"AND CAST(A."_s + coluna + u" AS NUMERIC(14,2)) <> 0 AND ((A.IE > 1) AND (A.IE <= "_s +
               limite + u") "_s + evento + u") AND (NOT A.BALCO IS NULL) "_s;
    };
    return select(u"D"_s, u"DEBIT"_s) + u"UNION "_s + select(u"C"_s, u"CREDI"_s) + u"ORDER BY 3, 2, 5 DESC"_s;
}

// Every row a statement leaves visible through SQL, every column ("<nulo>" for null), in order.
QStringList linhasVisiveis(TdmGerador& g, const Comando& comando) {
    g.SQL(comando.texto, comando.filtrar);
    Consulta& q = g.CdsGeral;
    QStringList linhas;
    for (q.primeiro(); !q.fim(); q.proximo()) {
        QStringList valores;
        for (const QString& campo : q.campos())
            valores << (q.nulo(campo) ? u"<nulo>"_s : campo + u"="_s + q.texto(campo));
        linhas << valores.join(u'|');
    }
    return linhas;
}

// The journal fixture of the movements; each generation prepares its reference as a run does.
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(u"plano_tce.sql"_s) +
                              teste::fixture(u"movimento.sql"_s) + sqlExtra,
                          QDate(2019, 1, 10)) {}

    // Runs the generator for the reference; its records, "value|value|..." each, in order.
    QStringList gerar(const QString& bim) {
        preparar(bim);
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
        return registros(AmbienteGeracao::gerar(geradores::MovimentoContabil()));
    }

    // Entry number of each journal line, "line:number", in line order.
    QStringList numeros() const {
        QStringList n;
        for (Consulta q = dm.consultar(u"SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA"_s);
             !q.fim(); q.proximo())
            n << q.texto(u"SEQUENCIA") + u":"_s + q.texto(u"SEQ_SAGRES");
        return n;
    }
    QString arquivo() const { return g.ctx.PathXML + u"MovimentoContabil.xml"_s; }
    QByteArray bytes() const {
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The numbers of the lines 101 to 115 after numbering the 3rd bimester from a new sequence.
const QStringList kNumerosDoTerceiro = {u"101:2"_s, u"102:2"_s, u"103:2"_s, u"104:3"_s, u"105:1"_s,
                                        u"106:4"_s, u"107:5"_s, u"108:5"_s, u"109:5"_s, u"110:"_s,
                                        u"111:6"_s, u"112:"_s,  u"113:"_s,  u"114:"_s,  u"115:"_s};

} // namespace

class TstMovimento : public QObject {
    Q_OBJECT

private slots:
    void terceiroBimestre();
    void novaGeracaoRenumera();
    void setimaRemessa();
    void sextoBimestreEventos();
    void trava_data();
    void trava();
    void muitasLinhas();
    void falhaNaNumeracaoNaoPerdeNada_data();
    void falhaNaNumeracaoNaoPerdeNada();
    void geracaoInterrompida();
    void cancelamento();
    void igualAoComandoLiteral();
    void numeracaoIgualALiteral();
};

// Lines grouped into entries by type, date, event and key (null event and key as 0, across
// entities), one number each; the file lists the entity's debit and credit records of the
// period by entry number.
void TstMovimento::terceiroBimestre() {
    Ambiente a;
    const QStringList registros = a.gerar(u"03"_s);
    QCOMPARE(a.numeros(), kNumerosDoTerceiro);
    QCOMPARE(
        registros,
        (QStringList{
            u"0000000000105|0000000000001|11200000000000000|D|2018-05-11|20.00|AJUSTE"_s,
            u"0000000000101|0000000000002|11200000000000000|D|2018-05-10|100.00|COMPRA DE MATERIAL"_s,
            u"0000000000102|0000000000002|51000000000000000|C|2018-05-10|100.00|COMPRA DE MATERIAL"_s,
            u"0000000000103|0000000000002|71000000000000000|D|2018-05-10|100.00|CONTRATO No 12/2018 - REGISTRO"_s,
            u"0000000000103|0000000000002|71000000000000000|C|2018-05-10|100.00|CONTRATO No 12/2018 - REGISTRO"_s,
            u"0000000000104|0000000000003|11200000000000000|C|2018-05-10|150.00|PAGAMENTO"_s,
            u"0000000000106|0000000000004|11200000000000000|C|2018-05-11|20.00|AJUSTE"_s,
            u"0000000000107|0000000000005|11200000000000000|D|2018-05-12|5.00|"_s,
            u"0000000000108|0000000000005|51000000000000000|C|2018-05-12|5.00|"_s,
            u"0000000000111|0000000000006|11200000000000000|D|2018-06-30|7.00|ULTIMO DIA"_s,
        }));
    QVERIFY(a.bytes().contains("<numeroLancamento>0000000000006</numeroLancamento>"));
    QCOMPARE(a.pessoa.aguardes.first(), u"Aguarde\rPreparando Movimento..."_s);
    QCOMPARE(a.pessoa.aguardes.last(), u"Aguarde\rSalvando Registros..."_s);
    QCOMPARE(a.pessoa.progressoAguarde, (QPair<int, int>{10, 10}));
    QVERIFY(!a.pessoa.aguardeAberto);
    QCOMPARE(a.dm.consultar(u"SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) AS G FROM RDB$DATABASE"_s).inteiro(u"G"),
             6);
}

// A new run of the reference clears the period's numbers and draws new ones.
void TstMovimento::novaGeracaoRenumera() {
    Ambiente a;
    a.gerar(u"03"_s);
    a.gerar(u"03"_s);
    QStringList esperados;
    for (const QString& n : kNumerosDoTerceiro)
        esperados << (n.endsWith(u':')
                          ? n
                          : n.section(u':', 0, 0) + u":"_s + QString::number(n.section(u':', 1).toInt() + 6));
    QCOMPARE(a.numeros(), esperados);
}

// The 7th remittance numbers again only the closing entries (and what was never numbered)
// and lists kinds 2 to 34 of the year.
void TstMovimento::setimaRemessa() {
    Ambiente a;
    a.gerar(u"03"_s);
    QStringList registros = a.gerar(u"07"_s);
    QStringList esperados = kNumerosDoTerceiro;
    esperados[9] = u"110:8"_s;
    esperados[11] = u"112:9"_s;
    esperados[12] = u"113:10"_s;
    esperados[13] = u"114:11"_s;
    esperados[14] = u"115:7"_s;
    QCOMPARE(a.numeros(), esperados);
    QCOMPARE(registros.size(), 14);
    QStringList linhas;
    for (const QString& r : registros)
        linhas << r.section(u'|', 0, 0).right(3) + r.section(u'|', 3, 3);
    QCOMPARE(linhas,
             (QStringList{u"105D"_s, u"101D"_s, u"102C"_s, u"103D"_s, u"103C"_s, u"104C"_s, u"106C"_s,
                          u"107D"_s, u"108C"_s, u"111D"_s, u"110D"_s, u"112C"_s, u"113C"_s, u"114D"_s}));
    QCOMPARE(registros.last(),
             u"0000000000114|0000000000011|11200000000000000|D|2018-12-31|9.00|ENCERRAMENTO"_s);

    a.gerar(u"07"_s);
    esperados[11] = u"112:12"_s;
    esperados[12] = u"113:13"_s;
    esperados[13] = u"114:14"_s;
    QCOMPARE(a.numeros(), esperados);
}

// The 6th bimester also lists the lines of events 8.13-22 to 8.13-24, whatever their kind.
void TstMovimento::sextoBimestreEventos() {
    Ambiente a;
    QCOMPARE(
        a.gerar(u"06"_s),
        QStringList{u"0000000000112|0000000000001|11200000000000000|C|2018-11-20|60.00|EVENTO 8.13-22"_s});
    QCOMPARE(a.numeros().mid(11, 3), (QStringList{u"112:1"_s, u"113:2"_s, u"114:3"_s}));
}

// The entity's journal lock is lifted while numbering (the locked lines can be numbered)
// and is the same afterwards; an entity without a lock stays without one.
void TstMovimento::trava_data() {
    QTest::addColumn<QString>("trava");
    QTest::newRow("sem trava") << "";
    QTest::newRow("travado até o fim do ano") << "31.12.2018";
}

void TstMovimento::trava() {
    QFETCH(QString, trava);
    Ambiente a(kDiarioTravado + (trava.isEmpty() ? QString()
                                                 : u"UPDATE TABEMPRESA SET TRAVADIARIO = '"_s + trava +
                                                       u"' WHERE EMPRESA = 1; COMMIT;"_s));
    QCOMPARE(a.gerar(u"03"_s).size(), 10);
    QCOMPARE(a.numeros(), kNumerosDoTerceiro);
    QCOMPARE(a.trava(), QDate::fromString(trava, u"dd.MM.yyyy"_s));
    QVERIFY(!a.trava(2).isValid());
}

// Many lines: saved a block at a time, every entry with one number.
void TstMovimento::muitasLinhas() {
    Ambiente a(kMaio);
    QCOMPARE(a.gerar(u"03"_s).size(), 310);
    QCOMPARE(a.dm.consultar(u"SELECT COUNT(DISTINCT SEQ_SAGRES) AS E FROM CONDIA_TCE WHERE CHAVE "
                            u"STARTING WITH 'M'"_s)
                 .texto(u"E"),
             u"100"_s);
    QCOMPARE(a.dm.consultar(
                     u"SELECT COUNT(*) AS N FROM (SELECT CHAVE FROM CONDIA_TCE WHERE CHAVE STARTING WITH 'M' "
                     u"GROUP BY CHAVE HAVING COUNT(DISTINCT SEQ_SAGRES) <> 1 OR "
                     u"COUNT(SEQ_SAGRES) <> COUNT(*))"_s)
                 .inteiro(u"N"),
             0);
    QCOMPARE(a.pessoa.progressoAguarde, (QPair<int, int>{310, 310}));
}

// A save refused half-way through the numbering (in the first block of lines or a later
// one): the run stops with the database's message, the numbers and the lock are as they
// were, and the file of the earlier run is untouched.
void TstMovimento::falhaNaNumeracaoNaoPerdeNada_data() {
    QTest::addColumn<int>("naGravacao");
    QTest::newRow("no primeiro bloco") << 3;
    QTest::newRow("num bloco seguinte") << 200;
}

void TstMovimento::falhaNaNumeracaoNaoPerdeNada() {
    QFETCH(int, naGravacao);
    Ambiente a(kMaio + kFalha + kDiarioTravado);
    a.gerar(u"03"_s);
    const QStringList numeros = a.numeros();
    const QByteArray anterior = a.bytes();
    QVERIFY(!anterior.isEmpty());

    a.dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = '30.06.2018' WHERE EMPRESA = 1"_s);
    a.dm.executar(u"INSERT INTO FALHA (NA_GRAVACAO) VALUES (?)"_s, {naGravacao});
    try {
        a.gerar(u"03"_s);
        QFAIL("esperava a falha da gravação");
    } catch (const ErroBanco& e) {
        const Mensagens m = AppException(e, Suporte{});
        QVERIFY(!m.isEmpty());
        QVERIFY2(m.first().texto.contains(u"falha simulada na gravação"_s), qPrintable(m.first().texto));
    }
    QCOMPARE(a.numeros(), numeros);
    QCOMPARE(a.trava(), QDate(2018, 6, 30));
    QCOMPARE(a.bytes(), anterior);
    QVERIFY(!a.pessoa.aguardeAberto);
}

// A whole run whose numbering fails: it stops with the database's error, the files
// finished before stay whole, there is no movement file, and the lock is as it was.
void TstMovimento::geracaoInterrompida() {
    teste::AmbienteGeracao a(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
                             teste::fixture(u"plano_tce.sql"_s) + teste::fixture(u"movimento.sql"_s) +
                             kFalha +
                             u"UPDATE TABEMPRESA SET TRAVADIARIO = '31.03.2018' WHERE EMPRESA = 1;"
                             u"INSERT INTO FALHA (NA_GRAVACAO) VALUES (2); COMMIT;"_s);
    TDM& dm = a.dm;
    TdmGerador& g = a.g;
    const QTemporaryDir& saida = a.saida;
    InterlocutorGravador& pessoa = a.pessoa;
    QVERIFY_THROWS_EXCEPTION(ErroBanco, g.Gerar(a.pedido(u"03"_s)));

    QStringList arquivos;
    for (QDirIterator it(saida.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith("</Sicap>\r\n"));
        arquivos << QFileInfo(f).fileName();
    }
    QVERIFY(arquivos.contains(u"Orgao.xml"_s));
    QVERIFY(!arquivos.contains(u"MovimentoContabil.xml"_s));
    QCOMPARE(dm.consultar(u"SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1"_s).data(u"TRAVADIARIO"),
             QDate(2018, 3, 31));
    QCOMPARE(
        dm.consultar(u"SELECT COUNT(*) AS N FROM CONDIA_TCE WHERE SEQ_SAGRES IS NOT NULL"_s).inteiro(u"N"),
        0);
    QVERIFY(!pessoa.aguardeAberto);
}

// A cancel while the records are written: no file; the numbers stay stored.
void TstMovimento::cancelamento() {
    Ambiente a;
    a.pessoa.aoAguardar = [&](const QString& texto) {
        if (texto.isEmpty())
            a.g.ctx.cancelar = true; // the numbering has finished
    };
    a.gerar(u"03"_s);
    QVERIFY(!QFileInfo::exists(a.arquivo()));
    QCOMPARE(a.numeros(), kNumerosDoTerceiro);
}

// The movement statement gives, after the numbering of each reference, the same rows in the
// same order as the literal one for one entity, the other, and every entity (0).
void TstMovimento::igualAoComandoLiteral() {
    Ambiente a(kOutrasEntidades);
    for (const QString& bim : {u"03"_s, u"06"_s, u"07"_s}) {
        for (const qint64 entidade : {1, 2, 0}) {
            const QString caso = bim + u" entidade "_s + QString::number(entidade);
            a.preparar(bim, entidade);
            a.g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
            const qsizetype registros = a.AmbienteGeracao::gerar(geradores::MovimentoContabil()).quantidade();

            const QStringList literal = linhasVisiveis(a.g, Comando{movimentoLiteral(a.g.ctx), true});
            QVERIFY2(!literal.isEmpty(), qPrintable(caso));
            QCOMPARE(registros, literal.size());
            const QStringList programa = linhasVisiveis(a.g, geradores::MovimentoContabil().comando(a.g.ctx));
            QVERIFY2(programa == literal, qPrintable(caso + u"\n"_s + programa.join(u'\n') + u"\n---\n"_s +
                                                    literal.join(u'\n')));
        }
    }
}

// Lines the numbering must group as the line-by-line reference does: no kind, kinds at the
// edges of the entry types, the same date, event and key at two times of a day, an account
// the chart lacks, a line numbered by an earlier period, an entity without a register.
const QString kNumeracao = uR"(
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (301, 1, '14.05.2018', '11200000000000000', NULL, 'X', 'Q', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (302, 2, '14.05.2018', '51000000000000000', NULL, 'X', 'Q', 0, 1);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (303, 1, '14.05.2018', '11200000000000000', 31, 'X', 'Q', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (304, 1, '14.05.2018', '71000000000000000', 32, 'X', 'Q', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (305, 1, '15.05.2018 08:00', '11200000000000000', 10, 'X', 'T', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (306, 1, '15.05.2018 17:30', '51000000000000000', 10, 'X', 'T', 0, 1);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (307, 1, '15.05.2018 08:00', '71000000000000000', 10, 'X', 'T', 1, 1);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (308, 1, '16.05.2018', '99999999999999999', 10, 'X', 'U', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (309, 9, '16.05.2018', '11200000000000000', 10, 'X', 'U', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, SEQ_SAGRES) VALUES (310, 1, '16.03.2018', '11200000000000000', 10, 'X', 'U', 1, 0, 77);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (1000001, 1, '31.05.2018 23:59:59', '11200000000000000', 10, 'X', 'V', 1, 0);
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES (1000002, 1, '31.12.2018 23:59:59', '51000000000000000', 33, 'X', 'V', 0, 1);
    COMMIT;)"_s;

// The numbering in the database gives every line the number the line-by-line reference
// gives it, reference after reference over the same journal (a 7th remittance renumbers
// only the closing entries, a bimester run again draws new numbers), and draws as many.
void TstMovimento::numeracaoIgualALiteral() {
    Ambiente a(kOutrasEntidades + kMaio + kNumeracao + u"ALTER TABLE CONDIA_TCE ADD SEQ_ANTES INTEGER; COMMIT;"_s);
    auto gerador = [&] {
        return a.dm.consultar(u"SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) AS G FROM RDB$DATABASE"_s).inteiro(u"G");
    };
    for (const QString& bim : {u"03"_s, u"06"_s, u"07"_s, u"03"_s, u"01"_s}) {
        a.preparar(bim);
        // Each way numbers from the same state: the numbers and the sequence as they were.
        a.dm.executar(u"UPDATE CONDIA_TCE SET SEQ_ANTES = SEQ_SAGRES"_s);
        const qint64 antes = gerador();
        geradores::MovimentoContabil().preparar(a.g);
        const QStringList programa = a.numeros();
        const qint64 depois = gerador();

        a.dm.executar(u"UPDATE CONDIA_TCE SET SEQ_SAGRES = SEQ_ANTES"_s);
        a.dm.executar(u"ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH "_s + QString::number(antes));
        teste::numerarLiteral(a.dm, dataDoPeriodo(a.g.ctx.dtini), dataDoPeriodo(a.g.ctx.dtfim), bim == u"07"_s);
        QCOMPARE(programa, a.numeros());
        QCOMPARE(depois, gerador());
        QVERIFY2(depois > antes, qPrintable(bim));
    }
}

QTEST_GUILESS_MAIN(TstMovimento)
#include "tst_movimento.moc"
