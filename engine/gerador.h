#pragma once

#include "autoverificacao.h"
#include "cds.h"
#include "db/conexao.h"
#include "definicao.h"
#include "interlocutor.h"
#include "pedido.h"
#include "tacp.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace duduv {

class Relatorio;

// When a file of the schedule is written: the registers and the planning under the run's
// first label, the accounting and execution files under the second (in the closing
// remittances in their own order), the remittance header last.
enum class Fase { Cadastros, Contabil, Execucao, Cabecalho };

// One row of the run's schedule: the file's definition (its name is stated there), its
// order and phase, the references it runs for, and where it stands in the execution part
// of the closing remittances ("07", "08").
struct Etapa {
    int ordem = 0;
    Fase fase = Fase::Cadastros;
    QStringList referencias;  // "00".."08"
    int ordemFechamento = -1; // position in the closing remittances' order; -1 when it is not there
    const Definicao* definicao = nullptr;

    const QString& arquivo() const { return definicao->arquivo; }
    const QString& gerador() const { return definicao->gerador; }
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

// What the run knows of a file it started, beside the registry's row (whose name the
// registry's layout cuts to 20 characters): the whole name and, once written, where it is,
// its size, its SHA-256 and the seconds it took.
struct ArquivoDaRemessa {
    QString arquivo;   // the whole name
    QString rotulo;    // the remittance label (TIPO_ARQUIVO)
    QString caminho;   // the written file; empty when it was not written
    qint64 bytes = -1; // -1 when not written
    QByteArray sha256; // hexadecimal; empty when not written
    std::optional<int> status;
    qsizetype registros = 0;
    double segundos = 0;    // from its start to its end
    bool terminado = false; // finished (written or not); false while going or after a cancel
};

// What became of the run's package and of its entry in the history (engine/historico.h).
struct GuardaDaRemessa {
    QString pacote;       // the package beside the remittance folder; empty when none was made
    QString semPacote;    // why none was made, in Portuguese, when it was due or asked for
    QString historico;    // the run's history folder; empty when it was not kept
    QString semHistorico; // why it was not kept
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
    // One entry per registry row, in the same order.
    QList<ArquivoDaRemessa> arquivosDaRemessa;
    Cds CdsLog; // validation log
    GuardaDaRemessa guarda; // of the last run

    static const Layout& layoutGerando();
    static const Layout& layoutLog();

    // Runs T into CdsGeral; with FILTER and a non-zero entity only its rows are visible.
    void SQL(const QString& T, bool FILTER);
    // The row filter of the run's entity; empty for every entity ("0").
    Consulta::Filtro filtroDaEntidade();
    void CRIAR_ARQ(const QString& Tipo, const QString& arq);
    void LOG(QStringView TipoErro, const QString& Problema, const QString& correcao);
    // `regras`: what the writer does particularly for this file (its definition's).
    void Fecha_arq(const QString& Tipo, const QString& arquivo, qsizetype size, Cds& cds,
                   const RegrasEscrita& regras = {});
    bool GerarXML(const QString& Caminho, const QString& XMLName, Cds& CDS, const RegrasEscrita& regras = {});
    void defineCaminhoCSV(const QString& NomePasta);
    void atualizaProgressBar(int posicao, int total, bool incr1);

    // The generator contract, for one file's definition: start the file, recreate its
    // record set, make its records, finish the file (unless cancelled).
    void executar(const Definicao& definicao);
    // Appends the record of one row to `cds` by the definition's layout, then runs its
    // per-row checks. Raises ErroConversao when a value cannot be formatted.
    void acrescentar(Cds& cds, const Definicao& definicao, const Linha& linha);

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
    // Recusado: another generation of this installation or database was running.
    enum class Desfecho { Gerado, Interrompido, Cancelado, Recusado };
    // The points of a file where the fault-injection tests act (the command-line tool's
    // DUDUV_TESTE_SONDA): as it starts, with its temporary file open, after it ends.
    enum class Momento { Antes, Durante, Depois };
    std::function<void(const QString& arquivo, Momento momento)> sonda;
    void definirCronograma(Cronograma cronograma) { m_cronograma = std::move(cronograma); }
    const Cronograma& cronograma() const { return m_cronograma; }
    // The whole remittance of a request: period, remembered choices, pre-checks, the
    // schedule, the self-check of the folder, closing and the diary lock.
    Desfecho Gerar(const PedidoGeracao& pedido);
    // The self-check of the last run's folder (none when it was stopped or cancelled); its
    // findings are in the log too.
    std::optional<Autoverificacao> autoverificacao;
    // The folders of the earlier bimesters of the run's exercise and entity, for the
    // self-check across files (ctx.PathXML, Bim and Ano name the remittance); by default
    // the history's packages of the exercise and entity, then the remittance folders beside
    // the run's own.
    std::function<QStringList(const TdmGerador&)> remessasAnteriores;
    // The self-check of a remittance folder of the reference, exercise and entity, with
    // the earlier bimesters found as above.
    Autoverificacao verificarPasta(const QString& pasta, const QString& bim, qint64 entidade, const QString& ano);
    // The same for the remittance of a request already written under its output folder
    // (the generation window's "Verificar Remessa"); reads the exercise from the database.
    Autoverificacao verificarRemessaGerada(const PedidoGeracao& pedido);

    // The run's context for a request: reference, exercise (read from the database),
    // entity, folder and the reference's period; reference "00" keeps the period fields
    // as they are. Raises Erro for a reference that does not exist.
    void definirPedido(const PedidoGeracao& pedido);
    // The output sub-folder, the first label, the entity filter and the commitment-number
    // setting, as the run sets them once its pre-checks have passed.
    void prepararRemessa();
    // The label of the accounting and execution files of the reference.
    static QString segundoRotulo(const QString& bim);

    Cds CdsInconsistencia; // commitments whose resource link differs from their sheet's
    Cds CdsNivel11;        // revenue classifications of level 11

    // The log file in the program folder.
    QString arquivoLog() const;
    void salvarLog();
    // The log file read back into CdsLog; false when there is none.
    bool carregarLog();

private:
    void executarCronograma();
    bool preencher(const Definicao& definicao, Cds& cds);
    void carregarReceitas();

    QElapsedTimer m_relogioDoArquivo;
    TDM& m_dm;
    TACP& m_acp;
    Interlocutor& m_pessoa;
    Cronograma m_cronograma;
    struct Receita {
        QString nome, tipo;
    };
    QHash<QString, Receita> m_cdsREC; // revenue catalogue cache, by the first 22 characters
    // cdsVer's analytic accounts (code, row) sorted by code, and the cdsVer version it reflects.
    std::vector<std::pair<QString, qsizetype>> m_analiticasVer;
    std::optional<quint64> m_versaoAnaliticasVer;
};

// The words of the legend for a registry status: 1 success, 4 indicative, 3 no records,
// 0 or no value impeditive; any other value has none.
QString legendaDoStatus(const QString& status);

} // namespace duduv
