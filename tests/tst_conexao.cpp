/*
 * Tests the database connection layer against a scratch installation built from SQL fixtures. TDM
 * connects using the installation's settings, and the tests then read through its CdsCliente and
 * CdsAux data sets, ad hoc Consulta results, transactions and ConexaoAuxiliar. Each slot builds
 * its own InstalacaoTeste, so slots share no database state. A TDM must have called conectar
 * before consultar or its data sets are used; after a failed connection, queries are checked to
 * throw. The script runner's splitting into statements is also covered, with comments, SET TERM
 * blocks and quoted semicolons.
 */
#include "db/conexao.h"
#include "db/sqlvalor.h"
#include "suporte/bancoteste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;
using duduv::teste::InstalacaoTeste;

// Qt Test runs each private slot in declaration order; a slot with a _data twin runs once per row
// that the twin adds.
class TstConexao : public QObject {
    Q_OBJECT

private slots:
    void embutido_conectaELeCadcli();
    void embutido_tiposDeColuna();
    void ultimoDiaContaInteiro();
    void falhas_data();
    void falhas();
    void dll_data();
    void dll();
    void usuarioVemDaConfiguracao();
    void cdsCliente_aplicaERecusa();
    void transacao_tudoOuNada();
    void auxiliar_abreEFecha();
    void script_divisao();
};

void TstConexao::embutido_conectaELeCadcli() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    TDM tdm(inst.instalacao());
    const ResultadoConexao r = tdm.conectar();
    // A successful connection yields no user messages; detalhe is passed to QVERIFY2 only so that
    // a failure explains itself.
    QVERIFY2(r.conectado, qPrintable(r.detalhe));
    QVERIFY(r.mensagens.isEmpty());
    tdm.CdsCliente.abrir();
    // CdsCliente.abrir takes no statement of its own, and texto reads the row the data set is
    // positioned on after opening.
    QCOMPARE(tdm.CdsCliente.texto(u"MEXER"), u"2018"_s);
    QCOMPARE(tdm.CdsCliente.texto(u"CLNT1"), u"PREFEITURA MUNICIPAL DE TESTE"_s);
    tdm.CdsAux.abrir(u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s);
    QCOMPARE(tdm.CdsAux.quantidade(), 2);
    QCOMPARE(tdm.CdsAux.texto(u"NOME"), u"PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
    tdm.CdsAux.proximo();
    QCOMPARE(tdm.CdsAux.inteiro(u"EMPRESA"), 2);
    // filtrar narrows the rows already loaded by a predicate: of the two companies only company 2
    // survives, so the count drops from 2 to 1 and NOME is its name.
    tdm.CdsAux.filtrar([](const LinhaConsulta& l) { return l.texto(u"EMPRESA") == u"2"_s; });
    QCOMPARE(tdm.CdsAux.quantidade(), 1);
    QCOMPARE(tdm.CdsAux.texto(u"NOME"), u"CÂMARA MUNICIPAL"_s);
}

// What the accounting product's columns give back: exact numbers, dates, timestamps,
// untrimmed CHAR, text BLOB, DOUBLE PRECISION seen as its 15 digits.
void TstConexao::embutido_tiposDeColuna() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s) + uR"(
        INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('4', 'ADMINISTRAÇÃO');
        INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0001', 'GESTÃO', 'Objetivo com acentuação – e travessão');
        INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC) VALUES (1, 1, 1234567890123.45);
        INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (1, 1, 1, '30.06.2018 15:30:00', 'OR', 0.10);
        INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (2, 2, 1, '01.06.2018', 'OR', -2.50);
        INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (1, 1);
        INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC) VALUES (1, 1, '30.06.2018', 0.1);
        INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC) VALUES (2, 1, '30.06.2018', 0.2);
        COMMIT;)"_s);
    TDM tdm(inst.instalacao());
    QVERIFY(tdm.conectar().conectado);
    Consulta c = tdm.consultar(
        u"SELECT F.FUNCAO, CAST(P.OBJETIVO AS BLOB SUB_TYPE TEXT) AS OBJETIVO, D.DOTAC, E.DATAE, E.VADEM FROM TABFUNCAO F, TABPROGRAMA P, "
        u"DESDIS D, DESPES E ORDER BY E.PKEMP"_s);
    // FUNCAO is a CHAR column and texto keeps the trailing pad, so the stored '4' reads back as "4
    // ".
    QCOMPARE(c.texto(u"FUNCAO"), u"4 "_s);
    QCOMPARE(c.texto(u"OBJETIVO"), u"Objetivo com acentuação – e travessão"_s);
    // decimal gives the exact value with a '.' at the scale asked for, while texto formats for
    // display with a comma and without trailing zeros, as 0.10 reading "0,1" below.
    QCOMPARE(c.decimal(u"DOTAC").texto(2), u"1234567890123.45"_s);
    QCOMPARE(c.texto(u"DOTAC"), u"1234567890123,45"_s);
    // DATAE is a TIMESTAMP: texto shows dd/MM/yyyy plus the time when there is one (the midnight
    // row below shows none), and data drops the time.
    QCOMPARE(c.texto(u"DATAE"), u"30/06/2018 15:30:00"_s);
    QCOMPARE(c.data(u"DATAE"), QDate(2018, 6, 30));
    QCOMPARE(c.texto(u"VADEM"), u"0,1"_s);
    c.proximo();
    QCOMPARE(c.texto(u"DATAE"), u"01/06/2018"_s);
    QCOMPARE(c.decimal(u"VADEM").texto(2), u"-2.50"_s);

    Consulta soma = tdm.consultar(u"SELECT SUM(VAREC) AS TOTAL, CAST(SUM(VAREC) AS NUMERIC(14,2)) AS EXATO, "
                                  u"SUM(CASE WHEN VAREC > 1 THEN VAREC END) AS NADA FROM RECEIT"_s);
    // Summing 0.1 and 0.2 through DOUBLE PRECISION reads as "0,3" because only 15 digits are kept,
    // while the CAST to NUMERIC gives the exact 0.30.
    QCOMPARE(soma.texto(u"TOTAL"), u"0,3"_s);
    QCOMPARE(soma.decimal(u"EXATO").texto(2), u"0.30"_s);
    // A SUM over no matching rows is NULL: nulo reports it, texto gives a null QString and decimal
    // a default Decimal, whereas an unknown column throws Erro.
    QVERIFY(soma.nulo(u"NADA"));
    QCOMPARE(soma.texto(u"NADA"), QString());
    QCOMPARE(soma.decimal(u"NADA"), Decimal());
    QVERIFY_THROWS_EXCEPTION(Erro, soma.texto(u"NAO_EXISTE"));

    // Scaled integers come exact, not as the driver's double.
    Consulta exato = tdm.consultar(u"SELECT CAST(3411104.80 AS NUMERIC(15,2)) AS V, SUM(CAST(-5901098.19 AS "
                                   u"NUMERIC(18,2))) AS S FROM RDB$DATABASE"_s);
    QCOMPARE(exato.texto(u"V"), u"3411104,8"_s);
    QCOMPARE(exato.decimal(u"S").texto(), u"-5901098.19"_s);
}

// A TIMESTAMP column: an entry at 15:30 on the period's last day belongs to the period.
void TstConexao::ultimoDiaContaInteiro() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s) + uR"(
        INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (1, 1);
        INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (1, 1, 1, '30.06.2018 15:30', 'OR', 10);
        INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (2, 2, 1, '01.07.2018 00:00', 'OR', 20);
        INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (1, 1);
        INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC) VALUES (1, 1, '30.06.2018', 5);
        INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC) VALUES (2, 1, '01.07.2018', 7);
        COMMIT;)"_s);
    TDM tdm(inst.instalacao());
    QVERIFY(tdm.conectar().conectado);
    const QDate fim(2018, 6, 30);
    // sql::ateODia(fim) closes the range on the whole last day, so the 15:30 entry of 30/06 counts
    // (10) and the midnight entry of 01/07 (20) stays out.
    Consulta d = tdm.consultar(u"SELECT SUM(VADEM) AS T FROM DESPES WHERE DATAE >= "_s +
                               sql::data(QDate(2018, 5, 1)) + u" AND DATAE "_s + sql::ateODia(fim));
    QCOMPARE(d.decimal(u"T").texto(2), u"10.00"_s);
    // The same helper on a date column: the 5 of 30/06 counts and the 7 of 01/07 does not.
    Consulta r = tdm.consultar(u"SELECT SUM(VAREC) AS T FROM RECEIT WHERE DTLAN "_s + sql::ateODia(fim));
    QCOMPARE(r.decimal(u"T").texto(2), u"5.00"_s);
}

// Each failure gives the program's messages, in order, and nothing crashes.
void TstConexao::falhas_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("sem VORN.INI") << "semini";
    QTest::newRow("banco inexistente") << "semBanco";
    QTest::newRow("ano errado") << "ano";
}

void TstConexao::falhas() {
    QFETCH(QString, caso);
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    // Three ways to break startup: VORN.INI missing from the program folder, the database file
    // removed, or the Ano key rewritten as 2031.
    if (caso == u"semini"_s) {
        QFile::remove(inst.pastaPrograma() + u"VORN.INI"_s);
    } else if (caso == u"semBanco"_s) {
        QFile::remove(inst.arquivoBanco());
    } else {
        auto chaves = inst.chavesPadrao();
        chaves[u"Ano"_s] = u"2031"_s;
        inst.escreverVornIni(chaves);
    }
    TDM tdm(inst.instalacao());
    const ResultadoConexao r = tdm.conectar();
    QVERIFY(!r.conectado);
    QVERIFY(r.encerrarPrograma);
    // Whatever broke, the user gets exactly one message, the standard connection failure, and the
    // result asks the program to close.
    QCOMPARE(r.mensagens, Mensagens{mensagemFalhaConexao()});
    QCOMPARE(r.mensagens.first().texto,
             u"Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"_s);
    QVERIFY(!r.detalhe.contains(u"kwdr"_s));
    QVERIFY(!tdm.conectado());
    // After a failed conectar the TDM stays disconnected, and queries throw ErroBanco instead of
    // running.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, tdm.consultar(u"SELECT 1 FROM RDB$DATABASE"_s));
}

void TstConexao::dll_data() {
    QTest::addColumn<QString>("dll");
    QTest::addColumn<bool>("conecta");
    // A blank DLL setting and the Firebird client library name both connect; a library name that
    // cannot be loaded fails with one message.
    QTest::newRow("vazia") << "   " << true;
    QTest::newRow("cliente da plataforma") << "libfbclient.so.2" << true;
    QTest::newRow("inexistente") << "gds32.DLL" << false;
}

void TstConexao::dll() {
    QFETCH(QString, dll);
    QFETCH(bool, conecta);
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    auto chaves = inst.chavesPadrao();
    chaves[u"DLL"_s] = dll;
    inst.escreverVornIni(chaves);
    TDM tdm(inst.instalacao());
    const ResultadoConexao r = tdm.conectar();
    QCOMPARE(r.conectado, conecta);
    QCOMPARE(r.mensagens.size(), conecta ? 0 : 1);
}

// The database user is a setting of the installation: here the embedded engine takes the
// name as given, which shows the setting reached the connection.
void TstConexao::usuarioVemDaConfiguracao() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    // A DUDUV.INI in the program folder supplies the database user and password, and parametros
    // picks them up from the installation.
    QFile ini(inst.pastaPrograma() + u"DUDUV.INI"_s);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[DUDUV]\r\nUsuario=OPERADOR\r\nSenha=segredo\r\n");
    ini.close();
    TDM tdm(inst.instalacao());
    QCOMPARE(tdm.parametros().usuario, u"OPERADOR"_s);
    QCOMPARE(tdm.parametros().senha, u"segredo"_s);
    QVERIFY(tdm.conectar().conectado);
    // CURRENT_USER is trimmed because it can come back padded.
    QCOMPARE(tdm.consultar(u"SELECT CURRENT_USER AS U FROM RDB$DATABASE"_s).texto(u"U").trimmed(),
             u"OPERADOR"_s);

    // parametros reflects the file as it is at each call: with the file gone, the user is no
    // longer OPERADOR but the default.
    QFile::remove(inst.pastaPrograma() + u"DUDUV.INI"_s);
    QCOMPARE(tdm.parametros().usuario, u"ZSYEAQE0"_s);
}

void TstConexao::cdsCliente_aplicaERecusa() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    TDM tdm(inst.instalacao());
    QVERIFY(tdm.conectar().conectado);
    tdm.CdsCliente.abrir();
    int recusas = 0;
    QString textoRecusa;
    // aoRecusar registers a callback that receives the database error and the kind of operation
    // for a refused change; here only alterations are expected.
    tdm.CdsCliente.aoRecusar([&](const ErroBanco& e, CadastroCliente::Operacao op) {
        ++recusas;
        textoRecusa = e.mensagem();
        QCOMPARE(op, CadastroCliente::Operacao::Alteracao);
    });

    tdm.CdsCliente.alterar(u"ZENTA_NEMPG_ENVIO"_s, u"M"_s);
    QVERIFY(tdm.CdsCliente.aplicar());
    QCOMPARE(tdm.consultar(u"SELECT ZENTA_NEMPG_ENVIO FROM CADCLI"_s).texto(u"ZENTA_NEMPG_ENVIO"), u"M"_s);

    // Two changes, one refused: nothing is written, the change stays pending.
    tdm.CdsCliente.alterar(u"BLOQMSG"_s, u"manutenção"_s);
    tdm.CdsCliente.alterar(u"BLOQBANCO"_s, u"SIM"_s);
    QVERIFY(!tdm.CdsCliente.aplicar());
    // The two pending edits give a single refusal, and its text names a truncation: BLOQBANCO
    // cannot hold "SIM".
    QCOMPARE(recusas, 1);
    QVERIFY(textoRecusa.contains(u"truncation"_s, Qt::CaseInsensitive));
    QVERIFY(tdm.CdsCliente.pendente());
    QCOMPARE(tdm.CdsCliente.texto(u"BLOQBANCO"), u"SIM"_s);
    const Consulta banco = tdm.consultar(u"SELECT BLOQMSG, BLOQBANCO FROM CADCLI"_s);
    QCOMPARE(banco.texto(u"BLOQMSG"), QString());
    QCOMPARE(banco.texto(u"BLOQBANCO"), u"N"_s);

    // Shortening BLOQBANCO to one character ends the refusal, and the still-pending BLOQMSG is
    // written along with it.
    tdm.CdsCliente.alterar(u"BLOQBANCO"_s, u"S"_s);
    QVERIFY(tdm.CdsCliente.aplicar());
    QCOMPARE(tdm.consultar(u"SELECT BLOQMSG FROM CADCLI"_s).texto(u"BLOQMSG"), u"manutenção"_s);
}

void TstConexao::transacao_tudoOuNada() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    TDM tdm(inst.instalacao());
    QVERIFY(tdm.conectar().conectado);
    // emTransacao runs the lambda in one transaction. The second UPDATE puts text into the numeric
    // TIPO, the error propagates to the caller, and the first UPDATE is undone with it.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, tdm.emTransacao([&] {
        tdm.executar(u"UPDATE TABEMPRESA SET NOME = 'ALTERADA' WHERE EMPRESA = 1"_s);
        tdm.executar(u"UPDATE TABEMPRESA SET TIPO = 'texto' WHERE EMPRESA = 2"_s);
    }));
    QCOMPARE(tdm.consultar(u"SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1"_s).texto(u"NOME"),
             u"PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
    // executar returns the number of rows changed: 2 companies, each with TIPO 3, for a sum of 6.
    tdm.emTransacao([&] { QCOMPARE(tdm.executar(u"UPDATE TABEMPRESA SET TIPO = 3"_s), 2); });
    QCOMPARE(tdm.consultar(u"SELECT SUM(TIPO) AS T FROM TABEMPRESA"_s).inteiro(u"T"), 6);
}

void TstConexao::auxiliar_abreEFecha() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    TDM tdm(inst.instalacao());
    QString nome;
    {
        // ConexaoAuxiliar opens its own named QSqlDatabase connection from the same parameters;
        // leaving the block must remove that name from Qt's registry.
        ConexaoAuxiliar aux(tdm.parametros());
        QVERIFY(aux.aberta());
        nome = aux.nome();
        QCOMPARE(aux.consultar(u"SELECT BLOQBANCO FROM CADCLI"_s).texto(u"BLOQBANCO"), u"N"_s);
    }
    QVERIFY(!QSqlDatabase::contains(nome));
    QFile::remove(inst.arquivoBanco());
    // With the database file gone, the auxiliary connection reports aberta() false instead of
    // throwing.
    ConexaoAuxiliar falha(tdm.parametros());
    QVERIFY(!falha.aberta());
}

void TstConexao::script_divisao() {
    // An installation without a fixture runs a script with a commented semicolon, a SET TERM block
    // whose body holds semicolons, and a quoted literal containing a semicolon and a doubled
    // quote; each must stay inside its own statement.
    InstalacaoTeste inst;
    inst.executar(uR"(
        -- comentário; com ponto e vírgula
        CREATE TABLE T_TESTE (A VARCHAR(20));
        SET TERM ^ ;
        CREATE PROCEDURE P_TESTE RETURNS (X INTEGER) AS
        BEGIN
          X = 1; /* ; dentro */
          SUSPEND;
        END^
        SET TERM ; ^
        INSERT INTO T_TESTE VALUES ('a;b''c');
        COMMIT;)"_s);
    TDM tdm(inst.instalacao());
    QVERIFY(tdm.conectar().conectado);
    // The doubled quote reads back as one: 'a;b''c' is stored as a;b'c.
    QCOMPARE(tdm.consultar(u"SELECT A FROM T_TESTE"_s).texto(u"A"), u"a;b'c"_s);
    QCOMPARE(tdm.consultar(u"SELECT X FROM P_TESTE"_s).inteiro(u"X"), 1);
}

QTEST_GUILESS_MAIN(TstConexao)
#include "tst_conexao.moc"
