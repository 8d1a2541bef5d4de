#pragma once

#include "cds.h"
#include "db/conexao.h"
#include "interlocutor.h"
#include "tacp.h"

#include <QDate>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <vector>

namespace duduv {

class Gerador;
class Relatorio;

// One row of the run's schedule: a generator, its file, the references it runs for, and
// where it stands in the execution part of the closing remittances ("07", "08").
struct Etapa {
    int ordem = 0;
    QString gerador;
    QString arquivo;
    QStringList referencias;  // "00".."08"
    int ordemFechamento = -1; // position in the closing remittances' order; -1 when it is not there
    std::function<std::unique_ptr<Gerador>()> criar;
};
using Cronograma = std::vector<Etapa>;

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
    bool modoDesign = false;     // "design" as the second command-line argument
    std::function<QDate()> hoje; // today's date; tests fix it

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

    // ---- Shared lookups and data corrections
    static QString NIVEL_RECEITA(QStringView codigo);
    static QString NIVEL_REUBRICA_DESPESA(QStringView codigo);
    QString RETORNA_NOME_RECEITA(QStringView codigo);
    QString RETORNA_TIPO_RECEITA(QStringView codigo);
    bool SINTETICA_COM_FILHOS(QStringView codigo, QStringView nivel);
    // Both compare the period's budget totals with the diary; true when they agree,
    // otherwise they show their warning and return false.
    bool CONFERE_RECEITA_DIARIO(QDate inicio, QDate fim);
    bool CONFERE_DESPESA_DIARIO(QDate inicio, QDate fim);
    // Moves the entity's diary lock forward to `data` (never back).
    void TRAVA_DIARIO(QDate data);
    // Lifts the diary lock, applies the fixed corrections and restores the lock whatever
    // happens in between.
    void ACERTA_ERRO();

    Cds cdsVer; // revenue account list (CODRE, TIPO), reloaded by the revenue register

    // ---- The generation run
    enum class Desfecho { Gerado, Interrompido, Cancelado };
    void definirCronograma(Cronograma cronograma) { m_cronograma = std::move(cronograma); }
    const Cronograma& cronograma() const { return m_cronograma; }
    Desfecho Gerar();

    QString _edtLocal;       // the window's folder text, remembered in ZENTAPARAM.INI
    int _CbEntItemIndex = 0; // the entity's position in the window's list

    Cds CdsInconsistencia; // commitments whose resource link differs from their sheet's
    Cds CdsNivel11;        // revenue classifications of level 11

    // The log file in the program folder.
    QString arquivoLog() const;
    void salvarLog();
    // The log file read back into CdsLog; false when there is none.
    bool carregarLog();

private:
    bool preVerificacoes();
    void executarCronograma();
    void carregarReceitas();

    TDM& m_dm;
    TACP& m_acp;
    Interlocutor& m_pessoa;
    Cronograma m_cronograma;
    struct Receita {
        QString nome, tipo;
    };
    QHash<QString, Receita> m_cdsREC; // revenue catalogue cache, by the first 22 characters
};

// The words of the legend for a registry status: 1 success, 4 indicative, 3 no records,
// 0 or no value impeditive; any other value has none.
QString legendaDoStatus(const QString& status);

// The period of a reference: months, first and last day (dd/mm/yyyy) and progress steps.
// Reference "00" has no period of its own (only the steps).
struct Periodo {
    QString Mes1, Mes2, dtini, dtfim;
    int passos = 0;
};
Periodo periodoDaReferencia(const QString& bim, const QString& ano);

// The entity list as the generation window shows it: "SELECT * FROM TABEMPRESA ORDER BY
// NOME ASC", each item the code with five digits, " - " and the name.
struct ItemEntidade {
    qint64 codigo;
    QString texto;
};
QList<ItemEntidade> listaEntidades(TDM& dm);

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
