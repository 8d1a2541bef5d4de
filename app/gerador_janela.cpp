/*
 * Builds the generation window: the reference, entity and folder inputs, a grid of the generation
 * registry with a status legend, the overall progress bar and the action buttons, plus the history
 * and folder dialogs it opens. ModeloRegistro reads rows from the generator's CdsGerando and the
 * file column from arquivosDaRemessa. The constructor gives the progress bar and the
 * acompanharRegistro callback to the application's InterlocutorJanela, so each progress report
 * resets the model. gerarArquivos checks the inputs, disables them and runs TdmGerador::Gerar;
 * until it returns, the window reacts only to events processed from inside that call. m_executando
 * blocks a second run, defers closing and ignores Enter, and cancelling sets the generator's
 * ctx.cancelar. The first show loads the entity list and the remembered folder, entity and package
 * choice.
 */
#include "gerador_janela.h"

#include "aplicacao.h"
#include "engine/comparacao.h"
#include "engine/historico.h"
#include "engine/relatorios.h"
#include "estilo.h"
#include "grade.h"
#include "mensagens.h"
#include "versao.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// The grid's column order: data() and headerData() index both lists by column, so they must stay
// aligned.
const QStringList kColunas = {u"STATUS"_s,    u"ARQUIVO"_s, u"TIPO_ARQUIVO"_s,
                              u"REGISTROS"_s, u"DATA"_s,    u"TAMANHO"_s};
const QStringList kTitulos = {u"Status"_s,    u"Arquivo"_s, u"Tipo de Arquivo"_s,
                              u"Registros"_s, u"Data"_s,    u"Tamanho"_s};

// Registry status codes 1, 4 and 3, and 0 or empty, each get an icon; any other code shows none.
QIcon iconeDoStatus(const Aplicacao& app, const QString& status) {
    if (status == u"1"_s)
        return app.img().icone(TDMImg::Imagem::Sucesso);
    if (status == u"4"_s)
        return app.img().icone(TDMImg::Imagem::Indicativo);
    if (status == u"3"_s)
        return app.img().icone(TDMImg::Imagem::SemRegistros);
    if (status == u"0"_s || status.isEmpty())
        return app.img().icone(TDMImg::Imagem::Impeditivo);
    return {};
}

// File names are case-sensitive here: the folder is kept as typed (Windows showed it in
// capitals, where it makes no difference).
bool sistemaDiferenciaCaixa() {
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

} // namespace

// ---------------------------------------------------------------------------------------

ModeloRegistro::ModeloRegistro(Cds& registro, const QList<ArquivoDaRemessa>& arquivos, const Aplicacao& app,
                               QObject* pai)
    : QAbstractTableModel(pai), m_registro(registro), m_arquivos(arquivos), m_app(app) {}

// A closed registry shows no rows.
int ModeloRegistro::rowCount(const QModelIndex&) const {
    return m_registro.aberto() ? static_cast<int>(m_registro.quantidade()) : 0;
}

int ModeloRegistro::columnCount(const QModelIndex&) const {
    return static_cast<int>(kColunas.size());
}

QVariant ModeloRegistro::data(const QModelIndex& indice, int papel) const {
    // A row at or past the registry count answers an empty value.
    if (!indice.isValid() || indice.row() >= rowCount())
        return {};
    const LinhaCds linha(m_registro, indice.row());
    const QString coluna = kColunas[indice.column()];
    // The status column shows only an icon: its code goes to the tool tip and never to the display
    // text.
    if (coluna == u"STATUS"_s) {
        if (papel == Qt::DecorationRole)
            return iconeDoStatus(m_app, linha.texto(u"STATUS"));
        if (papel == Qt::ToolTipRole)
            return linha.texto(u"STATUS");
        return {};
    }
    if (papel == Qt::DisplayRole || (papel == Qt::ToolTipRole && coluna == u"ARQUIVO"_s)) {
        // The registry keeps the name cut to its width; the grid shows it whole.
        if (coluna == u"ARQUIVO"_s && indice.row() < m_arquivos.size() &&
            !m_arquivos[indice.row()].arquivo.isEmpty())
            return m_arquivos[indice.row()].arquivo;
        // Stored as yyyy-MM-dd and shown as dd/MM/yyyy; a value that does not parse shows as
        // empty.
        if (coluna == u"DATA"_s) {
            const QDate d = QDate::fromString(linha.texto(u"DATA"), u"yyyy-MM-dd"_s);
            return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
        }
        return linha.texto(coluna);
    }
    // Record counts are right-aligned.
    if (papel == Qt::TextAlignmentRole && coluna == u"REGISTROS"_s)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloRegistro::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
        return kTitulos.value(secao);
    return {};
}

// A full reset with no per-row change signals: every call rereads the registry, and the view loses
// its current index, which acompanharRegistro sets again.
void ModeloRegistro::atualizar() {
    beginResetModel();
    endResetModel();
}

// ---------------------------------------------------------------------------------------

TFrmGerador::TFrmGerador(Aplicacao& app, QWidget* pai) : QWidget(pai), m_app(app) {
    setObjectName(u"FrmGerador"_s);
    // Deleted on close; the destructor then unhooks the bar and the callback from the
    // interlocutor.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, estilo::kFundo);
    setPalette(paleta);

    auto* layout = new QVBoxLayout(this);
    m_titulo = estilo::painelTitulo(u"   GERADOR XML (LAYOUT SICAP )"_s, this);
    layout->addWidget(m_titulo);

    auto* entradas = new QGridLayout;
    entradas->addWidget(new QLabel(u"Referência"_s, this), 0, 0);
    entradas->addWidget(new QLabel(u"Entidade"_s, this), 0, 1);
    entradas->addWidget(new QLabel(u"Caminho onde os Arquivos serão Gerados"_s, this), 0, 2);
    m_cbRef = new QComboBox(this);
    m_cbRef->setObjectName(u"CbRef"_s);
    m_cbRef->addItems({u"00 - ORÇAMENTO"_s, u"01 - BIMESTRE"_s, u"02 - BIMESTRE"_s, u"03 - BIMESTRE"_s,
                       u"04 - BIMESTRE"_s, u"05 - BIMESTRE"_s, u"06 - BIMESTRE"_s, u"07ª  REMESSA"_s,
                       u"08ª  REMESSA"_s});
    // Shows all nine references without scrolling.
    m_cbRef->setMaxVisibleItems(9);
    // No reference is chosen until the user picks one, and gerarArquivos refuses an empty one.
    m_cbRef->setCurrentIndex(-1);
    m_cbEnt = new QComboBox(this);
    m_cbEnt->setObjectName(u"CbEnt"_s);
    // The entity's whole name: the list grows with the window, its items are as wide as
    // the longest, and the chosen one is also in the tool tip.
    m_cbEnt->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cbEnt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cbEnt->view()->setTextElideMode(Qt::ElideNone);
    connect(m_cbEnt, &QComboBox::currentTextChanged, m_cbEnt, &QComboBox::setToolTip);
    m_edtLocal = new QLineEdit(this);
    m_edtLocal->setObjectName(u"EdtLocal"_s);
    // Where case makes no difference, typed text is turned to capitals. textEdited fires only for
    // user typing, so this setText does not retrigger it, and the cursor is restored because
    // setText moves it to the end.
    if (!sistemaDiferenciaCaixa())
        connect(m_edtLocal, &QLineEdit::textEdited, this, [this](const QString& t) {
            const int cursor = m_edtLocal->cursorPosition();
            m_edtLocal->setText(t.toUpper());
            m_edtLocal->setCursorPosition(cursor);
        });
    m_sb = new QToolButton(this);
    m_sb->setObjectName(u"sb"_s);
    m_sb->setIcon(app.img().icone(TDMImg::Imagem::Pasta));
    connect(m_sb, &QToolButton::clicked, this, [this] { m_app.protegido([this] { escolherPasta(); }); });
    auto* linhaLocal = new QHBoxLayout;
    linhaLocal->addWidget(m_edtLocal, 1);
    linhaLocal->addWidget(m_sb);
    entradas->addWidget(m_cbRef, 1, 0);
    entradas->addWidget(m_cbEnt, 1, 1);
    entradas->addLayout(linhaLocal, 1, 2);
    entradas->setColumnStretch(1, 2);
    entradas->setColumnStretch(2, 3);
    layout->addLayout(entradas);

    // The model reads the generator's registry and its list of remittance files.
    m_modelo = new ModeloRegistro(app.gerador().CdsGerando, app.gerador().arquivosDaRemessa, app, this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(u"DBGrid1"_s);
    m_grade->setModel(m_modelo);
    m_grade->setItemDelegate(new DelegadoGrade(m_grade));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setColumnWidth(0, 50);
    m_grade->setColumnWidth(1, 200);
    m_grade->setColumnWidth(2, 160);
    layout->addWidget(m_grade, 1);

    // The legend of the status icons, two by two so the window fits beside the button bar.
    auto* legenda = new QGridLayout;
    const std::pair<TDMImg::Imagem, QString> itens[] = {
        {TDMImg::Imagem::Sucesso, legendaDoStatus(u"1"_s)},
        {TDMImg::Imagem::Indicativo, legendaDoStatus(u"4"_s)},
        {TDMImg::Imagem::SemRegistros, legendaDoStatus(u"3"_s)},
        {TDMImg::Imagem::Impeditivo, legendaDoStatus(u"0"_s)},
    };
    // Example: items 0 to 3 take row 0 columns 0 and 1, row 0 columns 2 and 3, row 1 columns 0 and
    // 1, and row 1 columns 2 and 3, icon first and then text.
    int posicao = 0;
    for (const auto& [imagem, texto] : itens) {
        auto* icone = new QLabel(this);
        icone->setPixmap(app.img().icone(imagem).pixmap(16, 16));
        legenda->addWidget(icone, posicao / 2, (posicao % 2) * 2);
        legenda->addWidget(new QLabel(texto, this), posicao / 2, (posicao % 2) * 2 + 1);
        ++posicao;
    }
    // Column 3 takes the spare width, so the pairs stay on the left.
    legenda->setColumnStretch(3, 1);
    layout->addLayout(legenda);

    auto* grupo =
        new QGroupBox(u"Progresso Geral de Criação dos Arquivos de Envio ao Tribunal de Contas"_s, this);
    auto* layoutGrupo = new QVBoxLayout(grupo);
    m_p3 = new QProgressBar(grupo);
    m_p3->setObjectName(u"p3"_s);
    m_p3->setValue(0);
    layoutGrupo->addWidget(m_p3);
    layout->addWidget(grupo);

    auto* botoes = new QHBoxLayout;
    m_pacote = new QCheckBox(u"Gerar pacote (.zip)"_s, this);
    m_pacote->setObjectName(u"ChkPacote"_s);
    m_pacote->setToolTip(u"Grava ao lado da pasta da remessa um .zip com os arquivos e o manifesto, também "
                         u"quando a remessa tem problemas impeditivos.\nSem a marca, o pacote só é gravado "
                         u"quando não há problemas impeditivos."_s);
    m_historico = new QPushButton(u"&Histórico..."_s, this);
    m_historico->setObjectName(u"BtnHistorico"_s);
    m_historico->setToolTip(u"Gerações anteriores da referência e da entidade escolhidas"_s);
    connect(m_historico, &QPushButton::clicked, this,
            [this] { m_app.protegido([this] { mostrarHistorico(); }); });
    m_verificar = new QPushButton(u"&Verificar Remessa"_s, this);
    m_verificar->setObjectName(u"BtnVerificar"_s);
    m_verificar->setToolTip(u"Confere os arquivos já gerados da referência escolhida, na subpasta do local "
                            u"informado, pelo leiaute do SICAP e entre si"_s);
    connect(m_verificar, &QPushButton::clicked, this,
            [this] { m_app.protegido([this] { verificarRemessa(); }); });
    botoes->addWidget(m_pacote);
    botoes->addWidget(m_historico);
    botoes->addWidget(m_verificar);
    // Gerar is the default button, and keyPressEvent also maps Enter to it.
    m_gerar = new QPushButton(app.img().icone(TDMImg::Imagem::Gerar), u"&Gerar Arquivos"_s, this);
    m_gerar->setObjectName(u"RzBitBtn1"_s);
    m_gerar->setDefault(true);
    m_cancelar = new QPushButton(app.img().icone(TDMImg::Imagem::Cancelar), u"Cancela&r"_s, this);
    m_cancelar->setObjectName(u"RzBitBtn2"_s);
    connect(m_gerar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { gerarArquivos(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { cancelar(); }); });
    botoes->addStretch();
    botoes->addWidget(m_gerar);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);

    // The interlocutor drives this bar and calls back after each progress report, so the grid
    // follows the registry during a run.
    app.pessoa().definirBarra(m_p3);
    app.pessoa().aoProgredir([this] { acompanharRegistro(); });
}

TFrmGerador::~TFrmGerador() {
    // Unhooked so later progress reports touch neither the bar nor this destroyed object, whose
    // pointer the callback captured.
    m_app.pessoa().definirBarra(nullptr);
    m_app.pessoa().aoProgredir(nullptr);
}

void TFrmGerador::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Only the first show loads data; later shows keep what the user has entered.
    if (m_mostrada)
        return;
    m_mostrada = true;
    m_app.protegido([this] { aoMostrar(); });
}

void TFrmGerador::aoMostrar() {
    setWindowTitle(u"DUD-UV ("_s + VersaoArquivo() + u")"_s);
    TDM& dm = m_app.dm();
    // The installation's EMPRESA picks the initial entity; an empty CADCLI gives code 0, so the
    // first entity is chosen unless an entity has code 0.
    const Consulta cadcli = dm.consultar(u"SELECT EMPRESA, MEXER FROM CADCLI "_s);
    m_titulo->setText(u"   GERADOR XML (LAYOUT SICAP "_s + cadcli.texto(u"MEXER") + u")"_s);
    const qint64 padrao = cadcli.vazia() ? 0 : cadcli.inteiro(u"EMPRESA");
    m_cbEnt->clear();
    int selecionada = 0;
    const QList<ItemEntidade> itens = listaEntidades(dm);
    for (qsizetype i = 0; i < itens.size(); ++i) {
        m_cbEnt->addItem(itens[i].texto);
        if (itens[i].codigo == padrao)
            selecionada = static_cast<int>(i);
    }
    // An empty list leaves no entity chosen, which gerarArquivos refuses.
    m_cbEnt->setCurrentIndex(m_cbEnt->count() > 0 ? selecionada : -1);
    // Qt keeps the list's minimum width from before its items: it is made the longest name's.
    m_cbEnt->setMinimumWidth(m_cbEnt->sizeHint().width());

    const Lembranca lembranca = lerLembranca(dm);
    m_edtLocal->setText(lembranca.pasta);
    // A remembered position the list no longer has keeps the installation's entity.
    if (lembranca.posicaoEntidade && *lembranca.posicaoEntidade >= 0 &&
        *lembranca.posicaoEntidade < m_cbEnt->count())
        m_cbEnt->setCurrentIndex(*lembranca.posicaoEntidade);
    // The package check box starts as it was at the last run.
    m_pacote->setChecked(pacoteLembrado(dm.instalacao()));
    // Loads the registry rows that exist before any run.
    m_modelo->atualizar();
}

QDialog* TFrmGerador::criarDialogoDoHistorico() {
    // The reference is the first two characters of its item ("03 - BIMESTRE" gives "03") and the
    // entity code is the first five characters of its item; if either is missing, the dialog lists
    // nothing and asks for both.
    const QString bim = m_cbRef->currentText().left(2);
    bool ok = false;
    const qint64 entidade = m_cbEnt->currentText().left(5).toLongLong(&ok);
    const Historico historico = Historico::daInstalacao(m_app.dm().instalacao());
    const QList<ExecucaoRegistrada> execucoes =
        bim.isEmpty() || !ok ? QList<ExecucaoRegistrada>() : historico.listar(bim, entidade);

    // Parented to this window and deleted when closed; mostrarHistorico runs it modally.
    auto* dialogo = new QDialog(this);
    dialogo->setObjectName(u"DlgHistorico"_s);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowTitle(u"Histórico de Gerações"_s);
    auto* layout = new QVBoxLayout(dialogo);
    layout->addWidget(new QLabel(
        bim.isEmpty() || !ok ? u"Escolha a referência e a entidade."_s
                             : u"Referência "_s + bim + u", entidade "_s + QString::number(entidade) +
                                   u" — histórico em "_s + QDir::toNativeSeparators(historico.pasta()),
        dialogo));
    // One row per recorded run, in the order listar answers, with its start, outcome, problems,
    // file count and integrity.
    auto* tabela = new QTableWidget(int(execucoes.size()), 5, dialogo);
    tabela->setObjectName(u"TabHistorico"_s);
    tabela->setHorizontalHeaderLabels(
        {u"Início"_s, u"Desfecho"_s, u"Problemas"_s, u"Arquivos"_s, u"Situação"_s});
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < execucoes.size(); ++i) {
        const ExecucaoRegistrada& e = execucoes[i];
        const QStringList celulas = {e.inicio.toString(u"dd/MM/yyyy HH:mm:ss"_s),
                                     e.desfecho == u"cancelado"_s ? u"Cancelada"_s : u"Gerada"_s,
                                     e.problemas.isEmpty() ? u"Nenhum"_s : e.problemas,
                                     QString::number(e.arquivos),
                                     e.defeito.isEmpty() ? u"Íntegra"_s : u"Danificada: "_s + e.defeito};
        for (int c = 0; c < celulas.size(); ++c)
            tabela->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    if (!execucoes.isEmpty())
        tabela->selectRow(0);
    tabela->resizeColumnsToContents();
    layout->addWidget(tabela, 1);

    auto* botoes = new QDialogButtonBox(dialogo);
    QPushButton* log = botoes->addButton(u"&Log de Erros"_s, QDialogButtonBox::ActionRole);
    log->setObjectName(u"BtnLogDaGeracao"_s);
    QPushButton* botaoComparar =
        botoes->addButton(u"&Comparar com a anterior"_s, QDialogButtonBox::ActionRole);
    botaoComparar->setObjectName(u"BtnComparar"_s);
    botoes->addButton(u"&Fechar"_s, QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    layout->addWidget(botoes);
    // Copies the run list; with no current row, or one outside the list, it answers no run, and
    // both buttons then do nothing.
    auto escolhida = [tabela, execucoes]() -> std::optional<ExecucaoRegistrada> {
        const int linha = tabela->currentRow();
        if (linha < 0 || linha >= execucoes.size())
            return std::nullopt;
        return execucoes[linha];
    };
    // Only an Erro raised while reading the log is answered here, inside the dialog; any other
    // exception goes to the global handler through protegido.
    connect(log, &QPushButton::clicked, dialogo, [this, dialogo, escolhida] {
        m_app.protegido([&] {
            const auto e = escolhida();
            if (!e)
                return;
            try {
                const Cds cds = Cds::carregar(e->caminhoLog(), u"CdsLog"_s);
                m_app.pessoa().mostrarRelatorio(RelatorioLog(cds));
            } catch (const Erro& erro) {
                mostrarMensagem(dialogo, {u"Aviso"_s, Icone::Aviso,
                                          u"O log desta geração não pôde ser lido: "_s + erro.mensagem()});
            }
        });
    });
    // historico is captured by value, so the lambda still has it after this function has returned.
    connect(botaoComparar, &QPushButton::clicked, dialogo, [this, dialogo, escolhida, historico] {
        m_app.protegido([&] {
            const auto e = escolhida();
            if (!e)
                return;
            const auto anterior = historico.anteriorA(*e);
            if (!anterior) {
                mostrarMensagem(dialogo, {u"Atenção"_s, Icone::Aviso,
                                          u"Não há geração completa anterior a esta para comparar."_s});
                return;
            }
            try {
                m_app.pessoa().mostrarRelatorio(
                    comparar(*anterior, *e, m_app.gerador().cronograma()).relatorio());
            } catch (const Erro& erro) {
                mostrarMensagem(dialogo, {u"Aviso"_s, Icone::Aviso, erro.mensagem()});
            }
        });
    });
    dialogo->resize(720, 360);
    return dialogo;
}

void TFrmGerador::mostrarHistorico() {
    // exec blocks until the dialog closes, and WA_DeleteOnClose then frees it.
    criarDialogoDoHistorico()->exec();
}

QFileDialog* TFrmGerador::criarDialogoDePasta() {
    // Starts in the folder typed in EdtLocal.
    auto* op = new QFileDialog(this, u"Selecione onde o Arquivo será Gerado"_s, m_edtLocal->text());
    op->setObjectName(u"OP"_s);
    op->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog, so its buttons, hidden folders and folder actions are ours to set.
    op->setOption(QFileDialog::DontUseNativeDialog);
    op->setFileMode(QFileDialog::Directory);
    op->setOption(QFileDialog::ShowDirsOnly);
    // Hidden folders are listed; "." and ".." are not.
    op->setFilter(QDir::AllDirs | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot);
    op->setLabelText(QFileDialog::Accept, u"Ok"_s);
    op->setLabelText(QFileDialog::Reject, u"Cancelar"_s);
    op->setLabelText(QFileDialog::LookIn, u"Pasta:"_s);
    op->setLabelText(QFileDialog::FileName, u"Pasta:"_s);
    op->setLabelText(QFileDialog::FileType, u"Tipo:"_s);

    auto* novaPasta = new QPushButton(u"Nova Pasta"_s, op);
    novaPasta->setObjectName(u"NovaPasta"_s);
    auto* deletarPasta = new QPushButton(u"Deletar Pasta"_s, op);
    deletarPasta->setObjectName(u"DeletarPasta"_s);
    connect(novaPasta, &QPushButton::clicked, op, [this, op] {
        m_app.protegido([op] {
            bool ok = false;
            const QString nome = QInputDialog::getText(op, u"Nova Pasta"_s, u"Nome da nova pasta:"_s,
                                                       QLineEdit::Normal, u"Nova Pasta"_s, &ok)
                                     .trimmed();
            if (!ok || nome.isEmpty())
                return;
            QDir atual(op->directory());
            // A name containing a slash or backslash is refused, so the new folder stays directly
            // inside the current one; a failed mkdir gives the same message.
            if (nome.contains(u'/') || nome.contains(u'\\') || !atual.mkdir(nome)) {
                mostrarMensagem(op, {u"Atenção"_s, Icone::Aviso,
                                     u"Não foi possível criar a pasta \""_s + nome + u"\" em "_s +
                                         QDir::toNativeSeparators(atual.path()) + u"."_s});
                return;
            }
            op->setDirectory(atual.filePath(nome));
        });
    });
    connect(deletarPasta, &QPushButton::clicked, op, [this, op] {
        m_app.protegido([op] {
            const QStringList escolhidas = op->selectedFiles();
            // The selected entry is the target; with none selected, the folder being shown is.
            const QString pasta = escolhidas.isEmpty() ? op->directory().path() : escolhidas.first();
            const QFileInfo info(pasta);
            // Roots and anything that is not a folder are ignored without a message.
            if (!info.isDir() || QDir(pasta).isRoot())
                return;
            if (!perguntarSimNao(op, u"Atenção"_s,
                                 u"Deseja deletar a pasta "_s + QDir::toNativeSeparators(pasta) + u"?"_s))
                return;
            // Only an empty folder: a remittance never goes away with a click.
            QDir pai = info.dir();
            if (!pai.rmdir(info.fileName())) {
                mostrarMensagem(op,
                                {u"Atenção"_s, Icone::Aviso,
                                 u"A pasta "_s + QDir::toNativeSeparators(pasta) +
                                     u" não pode ser deletada: ela não está vazia ou não há permissão."_s});
                return;
            }
            // After deletion the dialog moves to the parent folder.
            op->setDirectory(pai);
        });
    });
    // The extra buttons go on a new row beneath the dialog's own layout; if that layout is not a
    // QGridLayout, they are not added.
    if (auto* grade = qobject_cast<QGridLayout*>(op->layout())) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(novaPasta);
        linha->addWidget(deletarPasta);
        linha->addStretch();
        grade->addLayout(linha, grade->rowCount(), 0, 1, grade->columnCount());
    }
    connect(op, &QFileDialog::fileSelected, this, [this](const QString& pasta) {
        // A trailing separator is appended, so a/b becomes a/b/, with native separators on
        // Windows.
        m_edtLocal->setText(QDir::toNativeSeparators(pasta) + QDir::separator());
    });
    return op;
}

void TFrmGerador::escolherPasta() {
    criarDialogoDePasta()->exec();
}

void TFrmGerador::habilitarEntradas(bool sim) {
    // Cancelar is left out, so it stays usable during a run.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_cbRef, m_cbEnt, m_edtLocal, m_sb, m_gerar, m_pacote, m_historico,
                                         m_verificar})
        w->setEnabled(sim);
}

void TFrmGerador::gerarArquivos() {
    // "Cancelar" re-enables the inputs while the cancelled run winds down: a second run
    // must not start inside the first.
    if (m_executando)
        return;
    const Mensagem atencao{u"Atenção"_s, Icone::Aviso, {}};
    if (m_cbRef->currentText().trimmed().isEmpty()) {
        mostrarMensagem(this, {atencao.titulo, atencao.icone, u"Selecione o Bimestre de Referência!"_s});
        m_cbRef->setFocus();
        return;
    }
    if (m_edtLocal->text().trimmed().isEmpty()) {
        mostrarMensagem(
            this, {atencao.titulo, atencao.icone, u"Local onde o Arquivo será gerado deve ser informado!"_s});
        m_edtLocal->setFocus();
        return;
    }
    // If the folder does not exist, the folder chooser opens straight after the warning.
    if (!QFileInfo(m_edtLocal->text()).isDir()) {
        mostrarMensagem(this,
                        {atencao.titulo, atencao.icone, u"Local onde o Arquivo será gerado Inexistente!"_s});
        escolherPasta();
        return;
    }
    if (m_cbEnt->currentIndex() < 0) {
        mostrarMensagem(this, {atencao.titulo, atencao.icone,
                               u"Selecione a Entidade para a qual os Arquivos serão gerados!"_s});
        m_cbEnt->setFocus();
        return;
    }
    TdmGerador& g = m_app.gerador();
    // The entity item starts with its five-digit code; anything else is a conversion error.
    const QString item = m_cbEnt->currentText();
    bool ok = false;
    // Example: an item starting "00012" gives 12; a non-numeric prefix raises ErroConversao, which
    // reaches the global handler.
    const qint64 entidade = item.left(5).toLongLong(&ok);
    if (!ok)
        throw ErroConversao(u"'"_s + item.left(5) + u"' não é um valor inteiro válido"_s);

    // The inputs are disabled and the flag set before the signal, so handlers of execucaoIniciada
    // see a running window.
    habilitarEntradas(false);
    m_executando = true;
    emit execucaoIniciada();
    // The reference is the item's first two characters, so "07ª  REMESSA" gives "07".
    const PedidoGeracao pedido{m_cbRef->currentText().left(2), entidade, m_edtLocal->text(),
                               m_pacote->isChecked() ? PedidoPacote::Sempre : PedidoPacote::SemImpeditivos};
    // Remembered like the folder and the entity; a settings file that refuses it costs
    // only the remembering.
    lembrarPacote(m_app.dm().instalacao(), m_pacote->isChecked());
    // Runs after success and after failure: it clears the flag and shows the last registry row. If
    // a close was asked for during the run, it then closes the MDI subwindow, or this window, on
    // the next turn of the loop.
    auto terminar = [this] {
        m_executando = false;
        acompanharRegistro();
        emit execucaoTerminada();
        if (m_fecharAoTerminar)
            QTimer::singleShot(0, this, [this] {
                if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
                    sub->close();
                else
                    close();
            });
    };
    try {
        // Gerar returns only when the run has ended.
        g.Gerar(pedido);
    } catch (...) {
        // The inputs stay disabled; "Cancelar" re-enables them.
        terminar();
        // Rethrown so protegido hands it to the global handler.
        throw;
    }
    terminar();
    // Only a normal end re-enables the inputs here.
    habilitarEntradas(true);
}

void TFrmGerador::verificarRemessa() {
    if (m_executando)
        return;
    const Mensagem atencao{u"Atenção"_s, Icone::Aviso, {}};
    if (m_cbRef->currentText().trimmed().isEmpty()) {
        mostrarMensagem(this, {atencao.titulo, atencao.icone, u"Selecione o Bimestre de Referência!"_s});
        m_cbRef->setFocus();
        return;
    }
    if (m_edtLocal->text().trimmed().isEmpty() || !QFileInfo(m_edtLocal->text()).isDir()) {
        mostrarMensagem(this, {atencao.titulo, atencao.icone,
                               u"Informe o local onde a remessa foi gerada (a pasta que contém a subpasta "
                               u"da referência)!"_s});
        m_edtLocal->setFocus();
        return;
    }
    bool ok = false;
    const qint64 entidade = m_cbEnt->currentText().left(5).toLongLong(&ok);
    // An entity code that does not parse is passed as 0 rather than refused, unlike in
    // gerarArquivos.
    const Autoverificacao v = m_app.gerador().verificarRemessaGerada(
        {m_cbRef->currentText().left(2), ok ? entidade : 0, m_edtLocal->text()});
    if (!v.remessa) {
        mostrarMensagem(this, {atencao.titulo, atencao.icone,
                               v.veredito() + u"\rGere a remessa desta referência antes de verificá-la."_s});
        return;
    }
    mostrarMensagem(this, {v.limpa() ? u"Informação"_s : u"Aviso"_s, v.limpa() ? Icone::Informacao : Icone::Aviso,
                           v.veredito()});
    // The findings become rows of a dataset with the generator's log layout, each marked
    // Indicativo, so the log report can show them.
    if (v.achados.isEmpty())
        return;
    Cds achados(u"CdsAutoverificacao"_s, TdmGerador::layoutLog());
    achados.abrir();
    for (const Achado& a : v.achados) {
        achados.acrescentar();
        achados.definir(u"ARQUIVO", a.arquivo);
        achados.definir(u"TIPOERRO", u"Indicativo"_s);
        achados.definir(u"PROBLEMA", textoDoAchado(a));
        achados.definir(u"CORRECAO", a.correcao);
        achados.gravar();
    }
    m_app.pessoa().mostrarRelatorio(RelatorioLog(achados));
}

void TFrmGerador::acompanharRegistro() {
    m_modelo->atualizar();
    // Moves to the newest row's file-name column; an empty registry leaves the grid as it is.
    const int ultima = m_modelo->rowCount() - 1;
    if (ultima < 0)
        return;
    const QModelIndex atual = m_modelo->index(ultima, 1);
    m_grade->setCurrentIndex(atual);
    m_grade->scrollTo(atual);
}

void TFrmGerador::closeEvent(QCloseEvent* evento) {
    // Closing during a run is deferred: it asks the run to cancel and sets m_fecharAoTerminar,
    // which terminar acts on once Gerar returns.
    if (m_executando) {
        m_fecharAoTerminar = true;
        m_app.gerador().ctx.cancelar = true;
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

void TFrmGerador::keyPressEvent(QKeyEvent* evento) {
    // Enter starts a run only while Gerar is enabled and no run is going; animateClick goes
    // through the button's clicked signal and so through protegido.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && m_gerar->isEnabled() &&
        !m_executando) {
        m_gerar->animateClick();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TFrmGerador::cancelar() {
    // The window never closes under a run that is still on its way out.
    if (m_gerar->isEnabled() && !m_executando) {
        if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
        return;
    }
    m_app.gerador().ctx.cancelar = true;
    habilitarEntradas(true);
}

} // namespace duduv
