#pragma once

#include <QString>

namespace duduv {

class IniFile;

// The installation the program runs beside: the program folder and the accounting
// product's settings file VORN.INI found from it.
class Instalacao {
public:
    // Program folder, in this order: the command-line option --programa, the environment
    // variable DUDUV_PROGRAMA, the folder of the running executable.
    static QString pastaProgramaPadrao(const QStringList& argumentos);

    explicit Instalacao(QString pastaPrograma);

    // Always ends with the platform's separator.
    const QString& pastaPrograma() const { return m_pastaPrograma; }

    // Folder from which the settings file named arquivo is read (callers append the name).
    QString RetornaLocalIni(const QString& arquivo = QStringLiteral("VORN.INI"),
                            bool forcarCopia = false) const;

    // Folder of kind "B" (database), "D" (data) or "TD" (shared tables), ending with a
    // separator. Reads VORN.INI on every call. Creates the shared-table folder in the server
    // case and raises Erro when it cannot.
    QString RetornaCaminho(QStringView tipo) const;

    // The database file: folder "B" + "VORN" + Ano + ".FDB".
    QString arquivoBanco() const;

    // VORN.INI as read now, from the folder RetornaLocalIni gives.
    IniFile vornIni() const;

    // Separator of folders on this workstation.
    static QChar separadorLocal();

    // The installation's files are named without regard to case (they come from Windows):
    // the existing file of `pasta` whose name matches `nome` ignoring case, otherwise
    // pasta + nome.
    static QString localizarArquivo(const QString& pasta, const QString& nome);

private:
    QString m_pastaPrograma;
};

// The composition rules of the three folder kinds, apart from the file and the folder
// creation so they can be checked for any platform's separator.
struct ChavesVorn {
    QString ano, servidor, soServidor, caminhoBaseDados, diretorioServidor, diretorioServidorTabdef;

    static ChavesVorn de(const IniFile& ini);
};
QString comporCaminho(const ChavesVorn& chaves, QStringView tipo, QChar separadorLocal);
// Leading part of a path up to and including the first "VORN_8" (any case), written back
// in capitals; the whole path when the marker is absent.
QString cortarNoMarcador(const QString& caminho);

} // namespace duduv
