#pragma once

#include "cds.h"
#include "db/conexao.h"
#include "interlocutor.h"
#include "tacp.h"

#include <QDate>
#include <functional>
#include <initializer_list>

namespace duduv {

class Gerador;

// Run context: the values every generator reads, set by the generation window and the run.
struct Contexto {
    QString Caminho;  // output base folder chosen by the person
    QString PathXML;  // Caminho plus the run's sub-folder
    QString Pasta;    // the run's sub-folder, ending with a separator
    QString Tipo_Arq; // remittance label recorded with every file
    QString Arquivo;  // file being generated
    QString Entidade; // entity code in decimal digits; "0" means every entity
    QString Bim;      // "00" budget, "01".."06" bimesters, "07" and "08" closing
    QString Ano;
    QString Mes1, Mes2;
    QString dtini, dtfim; // dd/mm/yyyy
    QString ZENTA_NEMPG_ENVIO;
    QString OrgaoReceita, UnidadeReceita;
    bool Erro = false;      // a problem was logged for the current file
    QChar ErroTipo;         // kind of the last problem of the current file
    bool ErroGeral = false; // a problem was logged in the run
    QChar ErroTipoGeral;    // "E" once any impeditive problem was logged
    bool cancelar = false;
    bool FiltraEntidade = true;
};

// The progress bar of the generation window, as the engine drives it.
struct BarraProgresso {
    int passos = 0;
    int concluidos = 0;
};

// How one column of a query fills one field of a record: the kind and width given to Ret
// (width -1 takes the field's own width; for "V" it is the decimals).
struct Mapa {
    QString campo;
    char16_t tipo;
    QString coluna;
    int tamanho = -1;
};

// The generation module: run context, general result set, value formatting, the start and
// end of every file, the validation log and the registry of generated files.
class TdmGerador {
public:
    TdmGerador(TDM& dm, TACP& acp, Interlocutor& pessoa);

    TDM& dm() { return m_dm; }
    TACP& acp() { return m_acp; }
    Interlocutor& pessoa() { return m_pessoa; }

    Contexto ctx;
    BarraProgresso tela;
    bool modoDesign = false;           // "design" as the second command-line argument
    std::function<QDate()> hoje;       // today's date; tests fix it

    Consulta CdsGeral;
    Cds CdsGerando; // registry of generated files
    Cds CdsLog;     // validation log

    static const Layout& layoutGerando();
    static const Layout& layoutLog();

    // Runs T into CdsGeral; with FILTER and a non-zero entity only its rows are visible.
    void SQL(const QString& T, bool FILTER);
    void CRIAR_ARQ(const QString& Tipo, const QString& arq);
    void LOG(QStringView TipoErro, const QString& Problema, const QString& correcao);
    void Fecha_arq(const QString& Tipo, const QString& arquivo, qsizetype size, Cds& cds);
    bool GerarXML(const QString& Caminho, const QString& XMLName, Cds& CDS);
    void defineCaminhoCSV(const QString& NomePasta);
    void atualizaProgressBar(int posicao, int total, bool incr1);

    // The generator contract: start the file, recreate its record set, let the generator
    // fill it, finish the file (unless cancelled).
    void executar(Gerador& gerador);

    // Appends a record to `cds` filled from the current row of `q` by the mapping.
    void preencher(Cds& cds, const Consulta& q, std::initializer_list<Mapa> mapa);
    // Walks the visible rows of CdsGeral, stopping when the run is cancelled. False when
    // it stopped early.
    bool paraCadaLinha(const std::function<void()>& linha);

    // The folder of the developer dumps of design mode.
    static QString pastaDump();

private:
    TDM& m_dm;
    TACP& m_acp;
    Interlocutor& m_pessoa;
};

// One SICAP file: its name, its record set and layout, and how it is filled. A
// generator's source holds only its queries, its layout mapping and its validations.
class Gerador {
public:
    virtual ~Gerador() = default;
    virtual QString arquivo() const = 0;
    virtual QString conjunto() const = 0;
    virtual const Layout& layout() const = 0;
    // Queries, rows and validations. False when the run was cancelled half-way.
    virtual bool preencher(TdmGerador& g, Cds& cds) = 0;
};

} // namespace duduv
