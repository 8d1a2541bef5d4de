/*
 * Checks the installation layer against files built in throwaway folders: the tolerant reader and
 * in-place writer of INI files, the folder paths composed from the settings keys, when the shared
 * table folder is created, where the per-user copy of the settings lives, and how the program
 * folder is chosen. Each test writes its files with escrever into a QTemporaryDir, builds the
 * object under test on that folder and compares strings, so nothing outlives the test. Tests that
 * touch the process environment go through AmbienteTemporario, whose destructor puts each variable
 * back when the test returns, even after a failed check.
 */
#include "db/erros.h"
#include "db/ini.h"
#include "db/instalacao.h"
#include "suporte/bancoteste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Creates the parent folders first, so a file under a folder that does not exist yet can be
// written in one call. A failed open fails the test, but QVERIFY only returns from this helper, so
// the caller keeps running.
void escrever(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Gives an empty array when the file cannot be opened, so a missing file shows up as a mismatch in
// the comparison rather than as an error.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the environment variables a test changes and puts them back.
class AmbienteTemporario {
public:
    // Records the variable's value from before the test on first use, so the destructor can put it
    // back.
    void definir(const char* nome, const QByteArray& valor) {
        guardar(nome);
        qputenv(nome, valor);
    }
    // Goes through guardar as well, so a variable unset here is set again on destruction if it
    // existed.
    void remover(const char* nome) {
        guardar(nome);
        qunsetenv(nome);
    }
    // Restores every variable touched: one that existed, even with an empty value, gets its old
    // value back, and one that did not exist is unset again.
    ~AmbienteTemporario() {
        for (auto it = m_antigos.begin(); it != m_antigos.end(); ++it)
            if (it.value().has_value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
    }

private:
    // Only the first call for a name stores anything, so a variable changed twice in one test
    // (APPDATA in localIni_copiaNaoSobrescreve) still returns to its value from before the test.
    // std::nullopt marks a variable that was not set at all, which an empty QByteArray could not
    // tell apart from one set to empty.
    void guardar(const char* nome) {
        if (!m_antigos.contains(nome))
            m_antigos.insert(nome,
                             qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt);
    }
    // Value from before the test for each variable name, keyed by the name bytes as qputenv takes
    // them.
    QMap<QByteArray, std::optional<QByteArray>> m_antigos;
};

} // namespace

class TstInstalacao : public QObject {
    Q_OBJECT

private slots:
    void ini_comoWindowsLe();
    void ini_gravarPreservaOResto();
    void ini_gravarFalhaNaoDestroi();

    void caminhos_data();
    void caminhos();
    void caminhos_arquivo_data();
    void caminhos_arquivo();

    void tabdef_criadaSoNoServidor();
    void tabdef_naoCriavel();
    void semVornIni_tudoPadrao();

    void localIni_data();
    void localIni();
    void localIni_copiaNaoSobrescreve();

    void pastaPrograma_opcaoEAmbiente();
};

// The comparisons pin down the reading rules: section and key names match ignoring case and
// surrounding blanks, the first value of a repeated key wins, a second section with the same name
// is skipped entirely, lines with no name before '=' are dropped, surrounding quotes are removed,
// backslashes stay literal, and single-byte ANSI text comes back as the accented letters the
// comparison expects.
void TstInstalacao::ini_comoWindowsLe() {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"VORN.INI"_s);
    // Malformed lines, blanks, odd case, backslashes, a repeated key, a second section of
    // the same name, quotes, ANSI bytes.
    escrever(caminho, "lixo sem igual\r\n"
                      "; comentario=1\r\n"
                      "[outra]\r\nAno=1999\r\n"
                      "  [ vorn ]  \r\n"
                      "  aNo  =  2018  \r\n"
                      "ANO=2020\r\n"
                      "=semchave\r\n"
                      "Caminho_Base_Dados=C:\\VORN_8\\\r\n"
                      "Cliente=\"Prefeitura de S\xe3o Jo\xe3o\"\r\n"
                      "Vazio=\r\n"
                      "[VORN]\r\nServidor=ignorado\r\n");
    const IniFile ini = IniFile::ler(caminho);
    // 'aNo = 2018' comes before 'ANO=2020' in the same section, so the first occurrence is the one
    // kept.
    QCOMPARE(ini.valor(u"VORN", u"Ano"), u"2018"_s);
    QCOMPARE(ini.valor(u"VORN", u"caminho_base_dados"), u"C:\\VORN_8\\"_s);
    QCOMPARE(ini.valor(u"VORN", u"Cliente"), u"Prefeitura de São João"_s);
    // An empty value counts as present: the default 'x' is not used, and contem confirms the key
    // exists.
    QCOMPARE(ini.valor(u"VORN", u"Vazio", u"x"_s), QString());
    QVERIFY(ini.contem(u"VORN", u"Vazio"));
    // Servidor only appears in the second section of that name, which is ignored, so the default
    // comes back.
    QCOMPARE(ini.valor(u"VORN", u"Servidor", u"padrao"_s), u"padrao"_s);
    QCOMPARE(ini.valor(u"outra", u"Ano"), u"1999"_s);
    // A file that does not exist reads as empty, so every lookup gives its default.
    QCOMPARE(IniFile::ler(dir.filePath(u"nao-existe.ini"_s)).valor(u"VORN", u"Ano", u"d"_s), u"d"_s);
}

// gravar rewrites only what definir changed: the existing key keeps its line but takes the
// spelling passed to definir, a new key goes after the last key of its section and before the
// blank line, a new section is appended at the end after a blank line, and comments and other
// sections stay as they were, with CRLF line ends.
void TstInstalacao::ini_gravarPreservaOResto() {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"ZENTAPARAM.INI"_s);
    escrever(caminho, "; feito a mao\r\n[PZENTA]\r\nCAMINHO=C:\\antes\r\nOUTRA=1\r\n\r\n[X]\r\nY=2\r\n");
    IniFile ini = IniFile::ler(caminho);
    ini.definir(u"PZENTA"_s, u"caminho"_s, u"D:\\Remessas\\Cação"_s);
    ini.definir(u"PZENTA"_s, u"UNIDADE"_s, u"3"_s);
    ini.definir(u"NOVA"_s, u"K"_s, u"v"_s);
    // An empty string means success; otherwise it carries the error text, as
    // ini_gravarFalhaNaoDestroi checks.
    QCOMPARE(ini.gravar(caminho), QString());
    // The accented value is written in the same single-byte encoding the reader decodes, so the
    // expected bytes differ from the UTF-8 source text.
    QCOMPARE(ler(caminho),
             QByteArray("; feito a mao\r\n[PZENTA]\r\ncaminho=D:\\Remessas\\Ca\xe7\xe3o\r\nOUTRA=1\r\n"
                        "UNIDADE=3\r\n\r\n[X]\r\nY=2\r\n\r\n[NOVA]\r\nK=v\r\n"));
    const IniFile relido = IniFile::ler(caminho);
    // Reading back with other cases of section and key gives the accented text again, so writing
    // and reading round-trip.
    QCOMPARE(relido.valor(u"pzenta", u"CAMINHO"), u"D:\\Remessas\\Cação"_s);
}

// Writing does not create missing folders: it reports an error and leaves no file behind.
void TstInstalacao::ini_gravarFalhaNaoDestroi() {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"sub/ZENTAPARAM.INI"_s); // folder missing
    IniFile ini;
    ini.definir(u"PZENTA"_s, u"CAMINHO"_s, u"x"_s);
    QVERIFY(!ini.gravar(caminho).isEmpty());
    QVERIFY(!QFile::exists(caminho));
}

// The folder table, with the separators of a Windows workstation (the installations
// the accounting product documents) and of this one.
void TstInstalacao::caminhos_data() {
    // Columns: server name, its operating system (empty is taken as WINDOWS by caminhos),
    // base-data path, server folder, separate table folder (empty falls back to the server
    // folder), workstation separator, and the expected B, D and TD paths for the year 2018.
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("so");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("dirServidor");
    QTest::addColumn<QString>("dirTabdef");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("td");

    // Without a server B and D are the same: the base path, then ARQ and the year, then the
    // workstation separator; TD keeps the base up to the marker folder and appends TABDEF.
    QTest::newRow("local windows") << ""
                                   << ""
                                   << "C:\\VORN_8\\"
                                   << ""
                                   << ""
                                   << "\\"
                                   << "C:\\VORN_8\\ARQ2018\\"
                                   << "C:\\VORN_8\\ARQ2018\\"
                                   << "C:\\VORN_8\\TABDEF\\";
    // With a server, B is the server name and a colon before the base, D is the server folder plus
    // ARQ2018, and TD cuts the server folder after its marker folder and adds TABDEF.
    QTest::newRow("servidor windows") << "srv01"
                                      << "WINDOWS"
                                      << "C:\\VORN_8\\"
                                      << "\\\\srv01\\VORN_8\\CLIENTE\\"
                                      << ""
                                      << "\\"
                                      << "srv01:C:\\VORN_8\\ARQ2018\\"
                                      << "\\\\srv01\\VORN_8\\CLIENTE\\ARQ2018\\"
                                      << "\\\\srv01\\VORN_8\\TABDEF\\";
    // A Linux server gives forward slashes in B only; D and TD keep the workstation's backslash,
    // and the lower-case marker in the server folder comes back upper-case in TD.
    QTest::newRow("servidor linux") << "srv"
                                    << "LINUX"
                                    << "/opt/VORN_8/"
                                    << "\\\\srv\\vorn_8\\x\\"
                                    << ""
                                    << "\\"
                                    << "srv:/opt/VORN_8/ARQ2018/"
                                    << "\\\\srv\\vorn_8\\x\\ARQ2018\\"
                                    << "\\\\srv\\VORN_8\\TABDEF\\";
    QTest::newRow("so em minusculas usa barra invertida") << "srv"
                                                          << "linux"
                                                          << "/opt/VORN_8/"
                                                          << ""
                                                          << ""
                                                          << "\\"
                                                          << "srv:/opt/VORN_8/ARQ2018\\"
                                                          << "ARQ2018\\"
                                                          << "\\TABDEF\\";
    // A table folder without the marker is used whole, with a separator added before TABDEF.
    QTest::newRow("tabdef sem marcador usado inteiro") << "srv"
                                                       << ""
                                                       << "C:\\VORN_8\\"
                                                       << "\\\\srv\\VORN_8\\C\\"
                                                       << "D:\\TAB"
                                                       << "\\"
                                                       << "srv:C:\\VORN_8\\ARQ2018\\"
                                                       << "\\\\srv\\VORN_8\\C\\ARQ2018\\"
                                                       << "D:\\TAB\\TABDEF\\";
    // A Linux workstation with no server uses '/' throughout; TD cuts /srv/vorn_8/ at the marker
    // and spells it upper-case.
    QTest::newRow("local linux") << ""
                                 << "LINUX"
                                 << "/srv/vorn_8/dados/"
                                 << ""
                                 << ""
                                 << "/"
                                 << "/srv/vorn_8/dados/ARQ2018/"
                                 << "/srv/vorn_8/dados/ARQ2018/"
                                 << "/srv/VORN_8/TABDEF/";
    // No trailing separator on the base: B and D glue ARQ2018 straight on (/dadosARQ2018/), while
    // TD, with no marker to cut at, inserts the separator before TABDEF.
    QTest::newRow("local linux sem marcador") << ""
                                              << "LINUX"
                                              << "/dados"
                                              << ""
                                              << ""
                                              << "/"
                                              << "/dadosARQ2018/"
                                              << "/dadosARQ2018/"
                                              << "/dados/TABDEF/";
    // A Linux workstation reaching a server: B keeps the server prefix and the server's path,
    // while D and TD come from the mounted folders with '/'.
    QTest::newRow("servidor estacao linux") << "localhost"
                                            << "LINUX"
                                            << "/var/VORN_8/"
                                            << "/mnt/VORN_8/cli/"
                                            << "/mnt/tab/"
                                            << "/"
                                            << "localhost:/var/VORN_8/ARQ2018/"
                                            << "/mnt/VORN_8/cli/ARQ2018/"
                                            << "/mnt/tab/TABDEF/";
}

// Builds the keys by hand, without a settings file, and composes all three paths from them;
// local.at(0) passes the separator as a single character.
void TstInstalacao::caminhos() {
    QFETCH(QString, servidor);
    QFETCH(QString, so);
    QFETCH(QString, base);
    QFETCH(QString, dirServidor);
    QFETCH(QString, dirTabdef);
    QFETCH(QString, local);
    QFETCH(QString, b);
    QFETCH(QString, d);
    QFETCH(QString, td);
    ChavesVorn c;
    c.ano = u"2018"_s;
    c.servidor = servidor;
    // Same defaults the file-based rows show: no OS means WINDOWS, and no table folder means the
    // server folder.
    c.soServidor = so.isEmpty() ? u"WINDOWS"_s : so;
    c.caminhoBaseDados = base;
    c.diretorioServidor = dirServidor;
    c.diretorioServidorTabdef = dirTabdef.isEmpty() ? dirServidor : dirTabdef;
    QCOMPARE(comporCaminho(c, u"B", local.at(0)), b);
    QCOMPARE(comporCaminho(c, u"D", local.at(0)), d);
    QCOMPARE(comporCaminho(c, u"TD", local.at(0)), td);
}

// The same rules through the settings file, as RetornaCaminho reads it on every call.
void TstInstalacao::caminhos_arquivo_data() {
    // Each '@' is replaced with the temporary root before writing, so a table folder created for a
    // server setup lands inside the throwaway folder. arquivoBanco is the B path followed by the
    // year's database file name.
    QTest::addColumn<QByteArray>("vorn");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("tabdef");
    // The blank table-folder value counts as absent, so TD is derived from the server folder.
    QTest::newRow("servidor e windows")
        << QByteArray("[VORN]\r\nAno=2018\r\nServidor=srv01\r\nCaminho_Base_Dados=C:\\VORN_8\\\r\n"
                      "Diretorio_Servidor=@/VORN_8/CLIENTE/\r\nDiretorio_Servidor_TABDEF=   \r\n")
        << u"srv01:C:\\VORN_8\\ARQ2018\\VORN2018.FDB"_s << u"@/VORN_8/TABDEF/"_s;
    // The database path takes the server's '/', while TD, cut at the lower-case marker, comes back
    // upper-case.
    QTest::newRow("linux no servidor")
        << QByteArray("[VORN]\r\nAno=2018\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/opt/"
                      "VORN_8/\r\n"
                      "Diretorio_Servidor=@/vorn_8/x/\r\n")
        << u"srv:/opt/VORN_8/ARQ2018/VORN2018.FDB"_s << u"@/VORN_8/TABDEF/"_s;
    // No server: both paths are local, and the table folder is only computed.
    QTest::newRow("local") << QByteArray("[VORN]\r\nAno=2018\r\nCaminho_Base_Dados=C:\\VORN_8\\\r\n")
                                   << u"C:\\VORN_8\\ARQ2018\\VORN2018.FDB"_s << u"C:\\VORN_8\\TABDEF\\"_s;
}

void TstInstalacao::caminhos_arquivo() {
    QFETCH(QByteArray, vorn);
    QFETCH(QString, banco);
    QFETCH(QString, tabdef);
    QTemporaryDir dir;
    const QString raiz = dir.path();
    // QByteArray::replace changes vorn in place, which is harmless because the fetched row data is
    // a local copy.
    escrever(dir.filePath(u"programa/VORN.INI"_s), vorn.replace("@", raiz.toUtf8()));
    AmbienteTemporario amb;
    // With APPDATA unset the per-user copy is not used, so the settings come from the program
    // folder.
    amb.remover("APPDATA");
    const Instalacao inst(dir.filePath(u"programa"_s));
    QCOMPARE(inst.arquivoBanco(), banco);
    QCOMPARE(inst.RetornaCaminho(u"TD"), tabdef.replace(u"@"_s, raiz));
}

// One object, two settings files: the first, with no server, yields the table path without
// creating it; the second, with a server, creates every missing level up to TABDEF. The object
// sees the rewritten file because the settings are read again on each call.
void TstInstalacao::tabdef_criadaSoNoServidor() {
    QTemporaryDir dir;
    const QString raiz = dir.path();
    escrever(dir.filePath(u"programa/VORN.INI"_s),
             "[VORN]\r\nAno=2018\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + raiz.toUtf8() +
                 "/local/VORN_8/\r\n");
    const Instalacao inst(dir.filePath(u"programa"_s));
    QCOMPARE(inst.RetornaCaminho(u"TD"), raiz + u"/local/VORN_8/TABDEF/"_s);
    QVERIFY(!QFileInfo::exists(raiz + u"/local"_s));

    escrever(dir.filePath(u"programa/VORN.INI"_s),
             "[VORN]\r\nAno=2018\r\nServidor=srv\r\nDiretorio_Servidor=" + raiz.toUtf8() +
                 "/a/b/VORN_8/cliente/\r\n");
    QCOMPARE(inst.RetornaCaminho(u"TD"), raiz + u"/a/b/VORN_8/TABDEF/"_s);
    QVERIFY(QFileInfo(raiz + u"/a/b/VORN_8/TABDEF"_s).isDir());
}

// A plain file where a folder is needed makes the creation fail, and RetornaCaminho throws Erro
// naming the full target path with its trailing separator; reaching QFAIL means nothing was
// thrown.
void TstInstalacao::tabdef_naoCriavel() {
    QTemporaryDir dir;
    const QString raiz = dir.path();
    escrever(raiz + u"/arquivo"_s, "nao sou pasta");
    escrever(dir.filePath(u"programa/VORN.INI"_s),
             "[VORN]\r\nAno=2018\r\nServidor=srv\r\nDiretorio_Servidor_TABDEF=" + raiz.toUtf8() +
                 "/arquivo/VORN_8\r\n");
    const Instalacao inst(dir.filePath(u"programa"_s));
    try {
        inst.RetornaCaminho(u"TD");
        QFAIL("esperava erro");
    } catch (const Erro& e) {
        QCOMPARE(e.mensagem(), u"Não é possível criar o diretório: "_s + raiz + u"/arquivo/VORN_8/TABDEF/"_s);
    }
}

// With no settings file every key is empty, so the paths reduce to their fixed parts: ARQ with no
// year, and TABDEF after a bare separator.
void TstInstalacao::semVornIni_tudoPadrao() {
    QTemporaryDir dir;
    const Instalacao inst(dir.path());
    QCOMPARE(inst.arquivoBanco(), u"ARQ\\VORN.FDB"_s);
    QCOMPARE(inst.RetornaCaminho(u"D"), u"ARQ\\"_s);
    QCOMPARE(inst.RetornaCaminho(u"TD"), u"\\TABDEF\\"_s);
}

// Per-user copy of the settings file: (TERMINAL_SERVICES, APPDATA form, USERDOMAIN) ->
// where the file is read from.
void TstInstalacao::localIni_data() {
    // Only S, after trimming blanks and in upper case, turns the per-user copy on; in the domain
    // row the program folder's parent name, with its space turned into an underscore, goes before
    // the marker folder, while another domain leaves it out.
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<bool>("comAppData");
    QTest::addColumn<QString>("dominio");
    QTest::addColumn<QString>("esperado"); // relative to the temporary root; "P" = program folder

    QTest::newRow("sem terminal services") << "N" << true << ""
                                           << "P";
    QTest::newRow("s minusculo nao liga") << "s" << true << ""
                                          << "P";
    QTest::newRow("S com brancos liga") << "  S  " << true << ""
                                        << "appdata/Vantorex/VORN_8/";
    QTest::newRow("dominio acrescenta a pasta do cliente") << "S" << true << " vovarurido "
                                                           << "appdata/Vantorex/CLIENTE_UM/VORN_8/";
    QTest::newRow("outro dominio") << "S" << true << "OUTRO"
                                   << "appdata/Vantorex/VORN_8/";
    QTest::newRow("sem APPDATA") << "S" << false << ""
                                 << "P";
}

// The program folder sits under 'CLIENTE UM', the name that reappears as CLIENTE_UM in the domain
// row.
void TstInstalacao::localIni() {
    QFETCH(QString, terminal);
    QFETCH(bool, comAppData);
    QFETCH(QString, dominio);
    QFETCH(QString, esperado);
    QTemporaryDir dir;
    const QString programa = dir.path() + u"/CLIENTE UM/programa/"_s;
    escrever(programa + u"VORN.INI"_s,
             "[VORN]\r\nAno=2019\r\nTERMINAL_SERVICES=" + terminal.toUtf8() + "\r\n");
    AmbienteTemporario amb;
    // Removing APPDATA rather than clearing it tests the case where the variable does not exist at
    // all.
    if (comAppData)
        amb.definir("APPDATA", (dir.path() + u"/appdata"_s).toUtf8());
    else
        amb.remover("APPDATA");
    amb.definir("USERDOMAIN", dominio.toUtf8());
    const Instalacao inst(programa);
    const QString obtido = inst.RetornaLocalIni();
    // 'P' maps to the program folder; anything else is a path under the temporary root.
    const QString pasta = esperado == u"P"_s ? programa : dir.path() + u'/' + esperado;
    QCOMPARE(obtido, pasta);
    // The settings file exists in whichever folder is returned, so when the per-user folder is
    // chosen the program's file has been copied there.
    QVERIFY(QFileInfo::exists(obtido + u"VORN.INI"_s));
    // vornIni reads from the chosen folder, and the copy still carries the program file's year.
    QCOMPARE(inst.vornIni().valor(u"VORN", u"Ano"), u"2019"_s);
}

// An existing per-user file (year 2024) is not replaced by the program's (2019), not even by the
// call with the file name and true.
void TstInstalacao::localIni_copiaNaoSobrescreve() {
    QTemporaryDir dir;
    const QString programa = dir.path() + u"/programa/"_s;
    escrever(programa + u"VORN.INI"_s, "[VORN]\r\nAno=2019\r\nTERMINAL_SERVICES=S\r\n");
    escrever(dir.path() + u"/appdata/Vantorex/VORN_8/VORN.INI"_s, "[VORN]\r\nAno=2024\r\n");
    AmbienteTemporario amb;
    amb.definir("APPDATA", (dir.path() + u"/appdata"_s).toUtf8());
    // Without USERDOMAIN no client folder is added, so the path matches the file written above.
    amb.remover("USERDOMAIN");
    const Instalacao inst(programa);
    QCOMPARE(inst.vornIni().valor(u"VORN", u"Ano"), u"2024"_s);
    QCOMPARE(inst.RetornaLocalIni(u"VORN.INI"_s, true), dir.path() + u"/appdata/Vantorex/VORN_8/"_s);
    QCOMPARE(inst.vornIni().valor(u"VORN", u"Ano"), u"2024"_s);

    // A user folder that cannot be created falls back to the program folder.
    escrever(dir.path() + u"/bloqueio"_s, "arquivo");
    // APPDATA now names a regular file, so the per-user folder cannot be made; the same object
    // reacts because the environment is read again on this call.
    amb.definir("APPDATA", (dir.path() + u"/bloqueio"_s).toUtf8());
    QCOMPARE(inst.RetornaLocalIni(), programa);
}

// The program folder comes from --programa, in its two-argument or '=' form, before
// DUDUV_PROGRAMA, and from the executable's folder only when neither is given; the constructor
// adds a trailing '/'.
void TstInstalacao::pastaPrograma_opcaoEAmbiente() {
    AmbienteTemporario amb;
    amb.definir("DUDUV_PROGRAMA", "/amb");
    QCOMPARE(Instalacao::pastaProgramaPadrao({u"x"_s, u"--programa"_s, u"/opcao"_s}), u"/opcao"_s);
    QCOMPARE(Instalacao::pastaProgramaPadrao({u"x"_s, u"--programa=/igual"_s}), u"/igual"_s);
    QCOMPARE(Instalacao::pastaProgramaPadrao({u"x"_s}), u"/amb"_s);
    amb.remover("DUDUV_PROGRAMA");
    QCOMPARE(Instalacao::pastaProgramaPadrao({u"x"_s}), QCoreApplication::applicationDirPath());
    QCOMPARE(Instalacao(u"/opt/p"_s).pastaPrograma(), u"/opt/p/"_s);
}

// Runs the slots with only a core application, since nothing here shows a window.
QTEST_GUILESS_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
