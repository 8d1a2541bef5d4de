// duduv-gerar as a person or a scheduler runs it: a real process over a real installation.
#include "engine/gerador.h"
#include "generators/cronograma.h"
#include "suporte/bancoteste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using duduv::teste::InstalacaoTeste;

namespace {

// Result of one process run: codigo starts at -1 and stays -1 when the process did not exit
// normally; saida and erro hold standard output and standard error.
struct Execucao {
    int codigo = -1;
    QString saida, erro;
};

// Runs the built command-line program, whose path the DUDUV_GERAR macro supplies, against the
// installation's program folder and waits up to 120 seconds. Both streams are decoded as UTF-8,
// and a crash yields codigo -1.
Execucao executar(const InstalacaoTeste& inst, const QStringList& argumentos) {
    QProcess p;
    p.setProgram(QStringLiteral(DUDUV_GERAR));
    p.setArguments(QStringList{u"--programa"_s, inst.pastaPrograma()} + argumentos);
    p.start();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Database script shared by every test; each test appends its own SQL to steer the outcome.
QString base() {
    return duduv::teste::fixture(u"registros.sql"_s) + duduv::teste::fixture(u"execucao.sql"_s);
}

// Fills the fields that otherwise raise indicative problems; the codigosDeSaida rows show that
// without it the run ends with code 1.
const QString kSemIndicativos = u"UPDATE TABPROGRAMA SET OBJETIVO = 'x', PUBLICO = 'y'; COMMIT;"_s;
// Gives every unit lacking CODAUDESP a value, which removes the blocking problems; without it the
// run ends with code 2.
const QString kSemImpeditivos = u"UPDATE TABUNIDADE SET CODAUDESP = '2' WHERE CODAUDESP IS NULL; COMMIT;"_s;

} // namespace

class TstCli : public QObject {
    Q_OBJECT

private slots:
    void codigosDeSaida_data();
    void codigosDeSaida();
    void json();
    void paradaGravaORelatorioNaSaida();
    void entradasInvalidas_data();
    void entradasInvalidas();
    void falhaTraduzida();
    void listarEntidades();
    void nomesInteiros();
    void loteDeInstalacoes();
    void loteDeEntidades();
};

void TstCli::codigosDeSaida_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    // The codes grow with the worst outcome: 0 for a clean run, 1 for indicative problems, 2 for
    // blocking problems and 3 for a stop at a pre-check, here caused by deleting the trial-balance
    // rows.
    QTest::newRow("sem problemas") << kSemIndicativos + kSemImpeditivos << 0
                                   << "Informação: Arquivos gerados com sucesso!";
    QTest::newRow("indicativos") << kSemImpeditivos << 1 << "Aviso: Arquivos gerados com erros Indicativos!";
    QTest::newRow("impeditivos") << QString() << 2 << "Aviso: Arquivos gerados com erros Impeditivos!";
    // mensagem is matched as a substring, so this row checks only the start of the two-line
    // message.
    QTest::newRow("verificacao")
        << u"DELETE FROM CONPLA_TCE_MES; COMMIT;"_s << 3
        << "Aviso: Não foram encontrados Lançamentos do Balancete de Verificação!\nCalcule";
}

void TstCli::codigosDeSaida() {
    QFETCH(QString, sql);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    InstalacaoTeste inst(base() + sql);
    // Installs the auxiliary files the generation reads; listarEntidades runs without them.
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    const Execucao e =
        executar(inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, saida.path()});
    // The outcome message goes to standard error, while the table of files goes to standard
    // output.
    QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
    QCOMPARE(e.codigo, codigo);
    // Codes up to 2 mean files were written: the table row reports InfoRemessa.xml for the third
    // bimester, entity 1, a date, a size under 1 Kb and success, and the files sit under
    // BIM032018.
    if (codigo <= 2) {
        QVERIFY2(
            e.saida.contains(QRegularExpression(
                u"InfoRemessa.xml +03º Bimestre +1 +\\d\\d/\\d\\d/\\d{4} +0,\\d{3} Kb +Arquivo Gerado com Sucesso"_s)),
            qPrintable(e.saida));
        QVERIFY(QFileInfo::exists(saida.filePath(u"BIM032018/Funcao.xml"_s)));
        // LogErros.pdf exists only when some problem was logged, so it is absent for code 0.
        QCOMPARE(QFileInfo::exists(saida.filePath(u"BIM032018/LogErros.pdf"_s)), codigo != 0);
        // A process in which nothing was ever logged leaves no log file.
        QCOMPARE(QFileInfo::exists(inst.pastaPrograma() + u"LOG_ZENTA.XML"_s), codigo != 0);
    } else {
        // A stop before generation leaves --saida untouched.
        QVERIFY(QDir(saida.path()).isEmpty());
    }
}

void TstCli::json() {
    InstalacaoTeste inst(base() + kSemImpeditivos);
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    // Reference 00 is the budget remittance; entity 2 with only the blocking fix ends with
    // indicative problems, code 1.
    const Execucao e = executar(
        inst, {u"--referencia"_s, u"00"_s, u"--entidade"_s, u"2"_s, u"--saida"_s, saida.path(), u"--json"_s});
    QCOMPARE(e.codigo, 1);
    QJsonParseError erro;
    const QJsonObject o = QJsonDocument::fromJson(e.saida.toUtf8(), &erro).object();
    QCOMPARE(erro.error, QJsonParseError::NoError);
    QCOMPARE(o[u"referencia"_s].toString(), u"00"_s);
    QCOMPARE(o[u"entidade"_s].toInt(), 2);
    QCOMPARE(o[u"desfecho"_s].toString(), u"gerado"_s);
    QCOMPARE(o[u"codigoSaida"_s].toInt(), 1);
    // The reported folder is --saida plus the reference's sub-folder, ending with a slash.
    QCOMPARE(o[u"pasta"_s].toString(), saida.path() + u"/ORC_INICIAL/"_s);
    const QJsonArray arquivos = o[u"arquivos"_s].toArray();
    // One row per file the schedule writes for the budget remittance.
    const auto doOrcamento = std::ranges::count_if(
        duduv::geradores::cronograma(), [](const duduv::Etapa& etapa) { return etapa.referencias.contains(u"00"_s); });
    // The expected count is taken from cronograma itself, so adding a stage for reference 00 needs
    // no change here.
    QCOMPARE(arquivos.size(), static_cast<qsizetype>(doOrcamento));
    QCOMPARE(arquivos.last().toObject()[u"ARQUIVO"_s].toString(), u"InfoRemessa.xml"_s);
    QCOMPARE(arquivos.last().toObject()[u"TIPO_ARQUIVO"_s].toString(), u"Orçamento"_s);
    // InfoRemessa.xml is written last and reports STATUS 1.
    QCOMPARE(arquivos.last().toObject()[u"STATUS"_s].toInt(), 1);
    // What a script needs of each file: where it is, its size and hash, its status and the
    // status's words, and how long it took.
    for (const QJsonValue& v : arquivos) {
        const QJsonObject a = v.toObject();
        const QString caminho = a[u"caminho"_s].toString();
        // Each file row must describe the file really on disk: its path, byte count and lowercase
        // hex SHA-256 are recomputed from the bytes.
        QCOMPARE(caminho, saida.path() + u"/ORC_INICIAL/"_s + a[u"ARQUIVO"_s].toString());
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(a[u"bytes"_s].toInteger(), bytes.size());
        QCOMPARE(a[u"sha256"_s].toString(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        // status repeats STATUS as a number, and situacao must be the legendaDoStatus wording for
        // that same number.
        QCOMPARE(a[u"status"_s].toInt(), a[u"STATUS"_s].toInt());
        QCOMPARE(a[u"situacao"_s].toString(),
                 duduv::legendaDoStatus(QString::number(a[u"STATUS"_s].toInt())));
        QVERIFY(a[u"segundos"_s].toDouble() >= 0);
    }
    const QJsonArray log = o[u"log"_s].toArray();
    QVERIFY(!log.isEmpty());
    // The first logged problem is indicative, matching exit code 1.
    QCOMPARE(log.first().toObject()[u"TIPOERRO"_s].toString(), u"Indicativo"_s);
    const QJsonObject ultima = o[u"mensagens"_s].toArray().last().toObject();
    QCOMPARE(ultima[u"tipo"_s].toString(), u"aviso"_s);
    QCOMPARE(ultima[u"texto"_s].toString(), u"Arquivos gerados com erros Indicativos!"_s);
    // relatorios lists the problem report written into the run's own folder.
    QCOMPARE(o[u"relatorios"_s].toArray().first().toString(), saida.path() + u"/ORC_INICIAL/LogErros.pdf"_s);
}

// A report of a pre-check goes to --saida: the run stopped before it set its sub-folder.
void TstCli::paradaGravaORelatorioNaSaida() {
    // An extra revenue account makes a pre-check stop the run with code 3 before any file is made.
    InstalacaoTeste inst(base() + u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO) VALUES "
                                  u"('1112.5.0.0.01.01.01.01.01', 'X', 11, 'A'); COMMIT;"_s);
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    const Execucao e =
        executar(inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, saida.path()});
    QCOMPARE(e.codigo, 3);
    QVERIFY(e.erro.contains(u"Aviso: Corrija antes de Continuar!"_s));
    // Only the inconsistency report is written, straight into --saida, and its path is printed on
    // standard error.
    QCOMPARE(QDir(saida.path()).entryList(QDir::Files), QStringList{u"Inconsistencias.pdf"_s});
    QVERIFY(e.erro.contains(saida.filePath(u"Inconsistencias.pdf"_s)));
}

void TstCli::entradasInvalidas_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("mensagem");
    // Each row breaks exactly one input: an unknown reference, an entity absent from the database,
    // a code that is not a number, a missing output folder and an unknown option; all end with
    // code 5.
    QTest::newRow("referencia") << QStringList{u"--referencia"_s, u"09"_s, u"--entidade"_s, u"1"_s}
                                << "Referência inválida";
    QTest::newRow("entidade desconhecida")
        << QStringList{u"--referencia"_s, u"03"_s, u"--entidade"_s, u"9"_s} << "Entidade 9 não encontrada.";
    QTest::newRow("entidade invalida") << QStringList{u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1x"_s}
                                       << "Código de entidade inválido";
    QTest::newRow("pasta inexistente")
        << QStringList{u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, u"/nao/existe"_s}
        << "Local onde o Arquivo será gerado Inexistente!";
    QTest::newRow("opcao desconhecida") << QStringList{u"--nada"_s} << "Opção desconhecida 'nada'";
}

void TstCli::entradasInvalidas() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, mensagem);
    InstalacaoTeste inst(base());
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    // Rows that do not test the folder get a valid one, so the only fault is the one the row
    // names.
    if (!argumentos.contains(u"--saida"_s))
        argumentos << u"--saida"_s << saida.path();
    const Execucao e = executar(inst, argumentos);
    QCOMPARE(e.codigo, 5);
    QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
    // A refused command must not leave ZENTAPARAM.INI in the data folder.
    QVERIFY(!QFileInfo::exists(inst.pastaDados() + u"ZENTAPARAM.INI"_s));

    // Without the settings file the connection fails with the program's message.
    QFile::remove(inst.pastaPrograma() + u"VORN.INI"_s);
    // The arguments are otherwise valid, so this code 5 comes from the connection alone.
    const Execucao semIni =
        executar(inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, saida.path()});
    QCOMPARE(semIni.codigo, 5);
    QVERIFY(
        semIni.erro.contains(u"Erro: Erro ao Conectar com a Base de Dados!\nO Módulo será Finalizado!!"_s));
}

// A failure inside the run: the program's message for it, status 5.
void TstCli::falhaTraduzida() {
    // The foreign key is dropped first so that the DROP TABLE is not refused; the budget run then
    // fails on the missing table.
    InstalacaoTeste inst(base() + u"ALTER TABLE PPA_ACAOALT DROP CONSTRAINT FK_PPA_ACAOALT_ACAO; DROP TABLE PPA_ACOES; COMMIT;"_s);
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    const Execucao e =
        executar(inst, {u"--referencia"_s, u"00"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, saida.path()});
    QCOMPARE(e.codigo, 5);
    QVERIFY2(e.erro.contains(
                 u"ERRO DE ESTRUTURA: A Tabela \"PPA_ACOES\" não foi encontrada no banco de dados !! \n"_s),
             qPrintable(e.erro));
    // Files written before the failure stay in place, such as Orgao.xml in ORC_INICIAL.
    QVERIFY(QFileInfo::exists(saida.filePath(u"ORC_INICIAL/Orgao.xml"_s)));
}

void TstCli::listarEntidades() {
    InstalacaoTeste inst(base());
    // Listing needs neither auxiliary files nor an output folder; entities come as a five-digit
    // code and a name, ordered by name, one per line.
    const Execucao e = executar(inst, {u"--listar-entidades"_s});
    QCOMPARE(e.codigo, 0);
    QCOMPARE(
        e.saida,
        u"00003 - CÂMARA MUNICIPAL\n00002 - INSTITUTO DE PREVIDÊNCIA\n00001 - PREFEITURA MUNICIPAL DE SÃO JOÃO\n"_s);
}

// The table and the JSON name each file whole; the registry keeps its 20 characters.
void TstCli::nomesInteiros() {
    InstalacaoTeste inst(base());
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    const Execucao e =
        executar(inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, saida.path()});
    // UnidadeOrcamentaria.xml has 23 characters, and its first 20 are "UnidadeOrcamentaria.",
    // which must not show up as a cut name.
    QVERIFY2(e.saida.contains(u"\nUnidadeOrcamentaria.xml "_s), qPrintable(e.saida));
    QVERIFY(!e.saida.contains(u"UnidadeOrcamentaria. "_s));
    // The same run is repeated in JSON mode over the same folder.
    const Execucao j = executar(
        inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s, saida.path(), u"--json"_s});
    QStringList nomes;
    for (const QJsonValue& v : QJsonDocument::fromJson(j.saida.toUtf8()).object()[u"arquivos"_s].toArray())
        nomes << v.toObject()[u"ARQUIVO"_s].toString();
    QVERIFY2(nomes.contains(u"UnidadeOrcamentaria.xml"_s), qPrintable(nomes.join(u',')));
}

// Parses standard output as a JSON object; output that is not one gives an empty object, whose
// lookups return undefined values.
QJsonObject documento(const Execucao& e) {
    return QJsonDocument::fromJson(e.saida.toUtf8()).object();
}

// The same reference on three installations of a list: one that generates, one whose
// database refuses the connection and one that is not there. The first runs whole in its
// own folder, the others' rows say why, and the command ends with the worst code.
void TstCli::loteDeInstalacoes() {
    // semBanco keeps its database script, but its VORN.INI points the database path at a folder
    // that does not exist.
    InstalacaoTeste boa(base() + kSemImpeditivos), semBanco(base());
    boa.instalarArquivosAuxiliares();
    QMap<QString, QString> chaves = semBanco.chavesPadrao();
    chaves[u"Caminho_Base_Dados"_s] = semBanco.raiz() + u"nao-existe/"_s;
    semBanco.escreverVornIni(chaves);
    QTemporaryDir saida;
    const QString lista = saida.filePath(u"instalacoes.txt"_s);
    QFile f(lista);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The comment line and the blank line yield no run, as the three executions show; a line is
    // either "name = folder" or a bare folder, which the second row shows named "programa" after
    // the folder.
    f.write(("# prefeituras do escritório\n\nSão João = " + boa.pastaPrograma().toUtf8() + "\n" +
             semBanco.pastaPrograma().toUtf8() + "\nsumida = " + saida.filePath(u"nada"_s).toUtf8() + "\n"));
    f.close();

    QProcess p;
    p.setProgram(QStringLiteral(DUDUV_GERAR));
    // Started directly rather than through executar, which would add --programa, because the
    // installations come from --instalacoes.
    p.setArguments({u"--instalacoes"_s, lista, u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--saida"_s,
                    saida.path(), u"--json"_s});
    p.start();
    // Three runs in a row take longer, hence the 180-second wait.
    QVERIFY(p.waitForFinished(180000));
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // Codes 1, 5 and 5 give 5 for the whole command, both as exit code and in the JSON.
    QCOMPARE(p.exitCode(), 5);
    QCOMPARE(o[u"codigoSaida"_s].toInt(), 5);
    const QJsonArray execucoes = o[u"execucoes"_s].toArray();
    QCOMPARE(execucoes.size(), 3);

    const QJsonObject primeira = execucoes[0].toObject();
    QCOMPARE(primeira[u"instalacao"_s].toString(), u"São João"_s);
    QCOMPARE(primeira[u"codigoSaida"_s].toInt(), 1);
    // Each installation writes under a sub-folder of --saida named as in the list.
    QCOMPARE(primeira[u"resultado"_s].toObject()[u"pasta"_s].toString(),
             saida.filePath(u"São João/BIM032018/"_s));
    QVERIFY(QFileInfo::exists(saida.filePath(u"São João/BIM032018/InfoRemessa.xml"_s)));

    const QJsonObject segunda = execucoes[1].toObject();
    QCOMPARE(segunda[u"instalacao"_s].toString(), u"programa"_s);
    QCOMPARE(segunda[u"codigoSaida"_s].toInt(), 5);
    QVERIFY2(segunda[u"motivo"_s].toString().contains(u"conectar"_s), qPrintable(segunda[u"motivo"_s].toString()));
    // The failed connection leaves nothing in that installation's folder.
    QVERIFY(QDir(saida.filePath(u"programa"_s)).isEmpty());

    const QJsonObject terceira = execucoes[2].toObject();
    QCOMPARE(terceira[u"instalacao"_s].toString(), u"sumida"_s);
    QCOMPARE(terceira[u"codigoSaida"_s].toInt(), 5);
    QVERIFY2(terceira[u"motivo"_s].toString().contains(u"não existe"_s), qPrintable(terceira[u"motivo"_s].toString()));
}

// Every entity of the window's list, one run and one folder each, summed up in a table; a
// closing "08", which covers them all, runs once; a list with a code that is not one is
// refused before any run.
void TstCli::loteDeEntidades() {
    InstalacaoTeste inst(base() + kSemImpeditivos);
    inst.instalarArquivosAuxiliares();
    QTemporaryDir saida;
    const Execucao todas = executar(inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"todas"_s, u"--saida"_s,
                                           saida.path()});
    // The summary line counts the entities run for reference 03.
    QVERIFY2(todas.saida.contains(u"Referência 03: 3 gerações"_s), qPrintable(todas.saida + todas.erro));
    // The fixture has no trial balance for entity 3: its run stops at a pre-check, the
    // others run, and the command ends with the stop's code.
    for (const QString& codigo : {u"1"_s, u"2"_s}) {
        QVERIFY2(QFileInfo::exists(saida.filePath(codigo + u"/BIM032018/InfoRemessa.xml"_s)), qPrintable(codigo));
        QVERIFY2(todas.saida.contains(QRegularExpression(u"\n"_s + codigo + u" +gerado +1 "_s)),
                 qPrintable(todas.saida));
    }
    // In the table the message's line break becomes a space, and entity 3 shows interrompido with
    // code 3.
    QVERIFY2(todas.saida.contains(QRegularExpression(
                 u"\n3 +interrompido +3 +- +Não foram encontrados Lançamentos do Balancete de Verificação! Calcule"_s)),
             qPrintable(todas.saida));
    QVERIFY(QDir(saida.filePath(u"3"_s)).isEmpty());
    // The command ends with 3, the worst of 1, 1 and 3.
    QCOMPARE(todas.codigo, 3);
    // Each run of the batch is kept in the installation's history as a run of its own.
    QStringList guardadas;
    // --historico reads back the stored runs for reference 03; entity 3, stopped before
    // generating, is not among them.
    for (const QJsonValue& v : documento(executar(inst, {u"--historico"_s, u"--referencia"_s, u"03"_s, u"--json"_s}))
                                   [u"execucoes"_s]
                                       .toArray())
        guardadas << QString::number(v.toObject()[u"entidade"_s].toInteger());
    guardadas.sort();
    QCOMPARE(guardadas, (QStringList{u"1"_s, u"2"_s}));

    QTemporaryDir fechamento;
    const Execucao oitava = executar(inst, {u"--referencia"_s, u"08"_s, u"--entidade"_s, u"2,3"_s, u"--saida"_s,
                                            fechamento.path(), u"--json"_s});
    const QJsonArray execucoes = documento(oitava)[u"execucoes"_s].toArray();
    // Reference 08 runs once, for the first entity of the list, 2.
    QCOMPARE(execucoes.size(), 1);
    QCOMPARE(execucoes[0].toObject()[u"entidade"_s].toInt(), 2);

    const Execucao errada = executar(inst, {u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1,x"_s, u"--saida"_s,
                                            fechamento.path()});
    // One bad code anywhere in the list refuses the whole command with code 5, and the message
    // quotes that code.
    QCOMPARE(errada.codigo, 5);
    QVERIFY2(errada.erro.contains(u"Código de entidade inválido: \"x\""_s), qPrintable(errada.erro));
}

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
