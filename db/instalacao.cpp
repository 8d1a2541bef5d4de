/*
 * Finds the program folder and the folder that holds VORN.INI, then builds the database, data and
 * shared-table folders from that file's keys. The constructor makes the program folder absolute
 * once and gives it a trailing separator. RetornaLocalIni then chooses between that folder and a
 * per-user folder under APPDATA, copying the settings file there when needed. vornIni reads
 * VORN.INI from whichever folder was chosen. ChavesVorn::de extracts the keys and comporCaminho
 * joins them. RetornaCaminho and arquivoBanco read the file again on every call, so edits to
 * VORN.INI take effect without restarting.
 */
#include "instalacao.h"

#include "erros.h"
#include "ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Converts to native separators and appends one only when it is missing. On Windows, "C:/prog"
// becomes "C:\prog\" and "C:\prog\" is left as it is.
QString comSeparador(QString pasta) {
    pasta = QDir::toNativeSeparators(pasta);
    if (!pasta.endsWith(Instalacao::separadorLocal()))
        pasta += Instalacao::separadorLocal();
    return pasta;
}

QString ambiente(const char* nome) {
    return qEnvironmentVariable(nome);
}

} // namespace

QChar Instalacao::separadorLocal() {
    return QDir::separator();
}

// Tries the exact name first, so the folder is listed only when the case differs. When nothing
// matches it still returns pasta + nome, so callers get a path that reads as missing. pasta must
// already end with a separator, because the two are simply concatenated.
QString Instalacao::localizarArquivo(const QString& pasta, const QString& nome) {
    const QString exato = pasta + nome;
    if (QFileInfo::exists(exato))
        return exato;
    const QDir dir(pasta);
    for (const QString& candidato : dir.entryList(QDir::Files | QDir::Hidden))
        if (candidato.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta + candidato;
    return exato;
}

QString Instalacao::pastaProgramaPadrao(const QStringList& argumentos) {
    // Starts at 1 to skip the executable's own name. A "--programa" given as the last argument has
    // no value, so it is passed over and the scan goes on. 11 is the length of "--programa=".
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == u"--programa"_s && i + 1 < argumentos.size())
            return argumentos[i + 1];
        if (a.startsWith(u"--programa="_s))
            return a.mid(11);
    }
    const QString doAmbiente = ambiente("DUDUV_PROGRAMA");
    // A variable that holds only blanks counts as unset.
    if (!doAmbiente.trimmed().isEmpty())
        return doAmbiente;
    return QCoreApplication::applicationDirPath();
}

// Making the path absolute and then adding the separator keeps the promise that pastaPrograma ends
// with one; localizarArquivo and RetornaLocalIni concatenate file names straight onto it.
Instalacao::Instalacao(QString pastaPrograma)
    : m_pastaPrograma(comSeparador(QFileInfo(pastaPrograma).absoluteFilePath())) {}

QString Instalacao::RetornaLocalIni(const QString& arquivo, bool forcarCopia) const {
    const QString programa = m_pastaPrograma;
    // The per-user folder is built only when APPDATA is set, and it reuses whichever separator
    // APPDATA already contains.
    const QString appData = ambiente("APPDATA");
    QString usuario;
    if (!appData.trimmed().isEmpty()) {
        const QChar t = appData.contains(u'/') ? u'/' : u'\\';
        usuario = appData + t + u"Vantorex"_s + t;
        // For that domain, the third-from-last piece of the program path is added, with spaces
        // turned into underscores. Example: "C:\Sist Contab\App\" splits into "C:", "Sist_Contab",
        // "App" and "" (the trailing separator gives an empty last piece), so "Sist_Contab" is
        // inserted.
        if (ambiente("USERDOMAIN").trimmed().toUpper() == u"VOVARURIDO"_s) {
            QString caminho = programa;
            caminho.replace(u' ', u'_');
            const QStringList pedacos = caminho.split(QRegularExpression(u"[\\\\/]"_s));
            if (pedacos.size() > 2 && !pedacos[pedacos.size() - 3].trimmed().isEmpty())
                usuario += pedacos[pedacos.size() - 3] + t;
        }
        usuario += u"VORN_8"_s + t;
    }

    // The switch is always read from the program folder's VORN.INI, never from a per-user copy.
    const IniFile ini = IniFile::ler(localizarArquivo(programa, u"VORN.INI"_s));
    const bool porUsuario = ini.valor(u"VORN", u"TERMINAL_SERVICES", u"N"_s).trimmed() == u"S"_s;
    // Without the switch set to "S", or without APPDATA, every file is read beside the program.
    if (!porUsuario || usuario.isEmpty())
        return programa;

    auto existeNoUsuario = [&] { return QFileInfo::exists(localizarArquivo(usuario, arquivo)); };
    // If creating the folder or copying the file fails, the program folder is used instead. The
    // copy takes its source name case-insensitively but writes the target under the exact name
    // arquivo.
    if (!existeNoUsuario() || forcarCopia) {
        if (!QDir().mkpath(usuario))
            return programa;
        if (!existeNoUsuario() && !QFile::copy(localizarArquivo(programa, arquivo), usuario + arquivo))
            return programa;
    }
    return existeNoUsuario() ? usuario : programa;
}

IniFile Instalacao::vornIni() const {
    // The lowercase name still finds VORN.INI, because localizarArquivo ignores case.
    return IniFile::ler(localizarArquivo(RetornaLocalIni(), u"vorn.ini"_s));
}

ChavesVorn ChavesVorn::de(const IniFile& ini) {
    ChavesVorn c;
    c.ano = ini.valor(u"VORN", u"Ano");
    c.servidor = ini.valor(u"VORN", u"Servidor");
    c.soServidor = ini.valor(u"VORN", u"SO_Servidor", u"WINDOWS"_s);
    c.caminhoBaseDados = ini.valor(u"VORN", u"Caminho_Base_Dados");
    c.diretorioServidor = ini.valor(u"VORN", u"Diretorio_Servidor");
    c.diretorioServidorTabdef = ini.valor(u"VORN", u"Diretorio_Servidor_TABDEF");
    // A blank TABDEF directory falls back to Diretorio_Servidor, and SO_Servidor defaults to
    // WINDOWS.
    if (c.diretorioServidorTabdef.trimmed().isEmpty())
        c.diretorioServidorTabdef = c.diretorioServidor;
    return c;
}

QString cortarNoMarcador(const QString& caminho) {
    // Example: "c:\x\vorn_8\tabs" gives "c:\x\VORN_8", with the marker written back in capitals.
    const qsizetype i = caminho.indexOf(u"VORN_8"_s, 0, Qt::CaseInsensitive);
    return i < 0 ? caminho : caminho.left(i) + u"VORN_8"_s;
}

QString comporCaminho(const ChavesVorn& c, QStringView tipo, QChar local) {
    // The server separator is '/' only when SO_Servidor is exactly "LINUX"; the comparison is
    // case-sensitive and untrimmed. Example for "B": server "srv", Caminho_Base_Dados "/dados/",
    // Ano "7" gives "srv:/dados/ARQ7/", and "/dados/ARQ7/" when there is no server.
    const QChar s = c.soServidor == u"LINUX"_s ? u'/' : u'\\';
    const bool comServidor = !c.servidor.isEmpty();
    const QString arq = u"ARQ"_s + c.ano;
    if (tipo == u"B")
        return (comServidor ? c.servidor + u':' : QString()) + c.caminhoBaseDados + arq + s;
    if (tipo == u"D")
        return comServidor ? c.diretorioServidor + arq + local : c.caminhoBaseDados + arq + s;
    if (tipo == u"TD") {
        const QChar sep = comServidor ? local : s;
        QString pasta = cortarNoMarcador(comServidor ? c.diretorioServidorTabdef : c.caminhoBaseDados);
        if (!pasta.endsWith(sep))
            pasta += sep;
        return pasta + u"TABDEF"_s + sep;
    }
    // An unknown tipo gives an empty path.
    return {};
}

QString Instalacao::RetornaCaminho(QStringView tipo) const {
    const ChavesVorn chaves = ChavesVorn::de(vornIni());
    const QString pasta = comporCaminho(chaves, tipo, separadorLocal());
    // The folder is created only for "TD" with a server. In every other case the path is returned
    // whether or not it exists.
    if (tipo == u"TD" && !chaves.servidor.isEmpty() && !QFileInfo::exists(pasta) && !QDir().mkpath(pasta))
        throw Erro(u"Não é possível criar o diretório: "_s + pasta);
    return pasta;
}

QString Instalacao::arquivoBanco() const {
    // VORN.INI is read twice here: once inside RetornaCaminho and once for Ano.
    return RetornaCaminho(u"B") + u"VORN"_s + vornIni().valor(u"VORN", u"Ano") + u".FDB"_s;
}

} // namespace duduv
