#include "gerador_janela.h"

#include "aplicacao.h"
#include "estilo.h"
#include "grade.h"
#include "mensagens.h"
#include "versao.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

const QStringList kColunas = {u"STATUS"_s,    u"ARQUIVO"_s, u"TIPO_ARQUIVO"_s,
                              u"REGISTROS"_s, u"DATA"_s,    u"TAMANHO"_s};
const QStringList kTitulos = {u"Status"_s,    u"Arquivo"_s, u"Tipo de Arquivo"_s,
                              u"Registros"_s, u"Data"_s,    u"Tamanho"_s};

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

int ModeloRegistro::rowCount(const QModelIndex&) const {
    return m_registro.aberto() ? static_cast<int>(m_registro.quantidade()) : 0;
}

int ModeloRegistro::columnCount(const QModelIndex&) const {
    return static_cast<int>(kColunas.size());
}

QVariant ModeloRegistro::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || indice.row() >= rowCount())
        return {};
    const LinhaCds linha(m_registro, indice.row());
    const QString coluna = kColunas[indice.column()];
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
        if (coluna == u"DATA"_s) {
            const QDate d = QDate::fromString(linha.texto(u"DATA"), u"yyyy-MM-dd"_s);
            return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
        }
        return linha.texto(coluna);
    }
    if (papel == Qt::TextAlignmentRole && coluna == u"REGISTROS"_s)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloRegistro::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
        return kTitulos.value(secao);
    return {};
}

void ModeloRegistro::atualizar() {
    beginResetModel();
    endResetModel();
}

// ---------------------------------------------------------------------------------------

TFrmGerador::TFrmGerador(Aplicacao& app, QWidget* pai) : QWidget(pai), m_app(app) {
    setObjectName(u"FrmGerador"_s);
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
    m_cbRef->setMaxVisibleItems(9);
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
    int posicao = 0;
    for (const auto& [imagem, texto] : itens) {
        auto* icone = new QLabel(this);
        icone->setPixmap(app.img().icone(imagem).pixmap(16, 16));
        legenda->addWidget(icone, posicao / 2, (posicao % 2) * 2);
        legenda->addWidget(new QLabel(texto, this), posicao / 2, (posicao % 2) * 2 + 1);
        ++posicao;
    }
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

    app.pessoa().definirBarra(m_p3);
    app.pessoa().aoProgredir([this] { acompanharRegistro(); });
}

TFrmGerador::~TFrmGerador() {
    m_app.pessoa().definirBarra(nullptr);
    m_app.pessoa().aoProgredir(nullptr);
}

void TFrmGerador::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    m_app.protegido([this] { aoMostrar(); });
}

void TFrmGerador::aoMostrar() {
    setWindowTitle(u"DUD-UV ("_s + VersaoArquivo() + u")"_s);
    TDM& dm = m_app.dm();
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
    m_cbEnt->setCurrentIndex(m_cbEnt->count() > 0 ? selecionada : -1);
    // Qt keeps the list's minimum width from before its items: it is made the longest name's.
    m_cbEnt->setMinimumWidth(m_cbEnt->sizeHint().width());

    const Lembranca lembranca = lerLembranca(dm);
    m_edtLocal->setText(lembranca.pasta);
    // A remembered position the list no longer has keeps the installation's entity.
    if (lembranca.posicaoEntidade && *lembranca.posicaoEntidade >= 0 &&
        *lembranca.posicaoEntidade < m_cbEnt->count())
        m_cbEnt->setCurrentIndex(*lembranca.posicaoEntidade);
    m_modelo->atualizar();
}

QFileDialog* TFrmGerador::criarDialogoDePasta() {
    auto* op = new QFileDialog(this, u"Selecione onde o Arquivo será Gerado"_s, m_edtLocal->text());
    op->setObjectName(u"OP"_s);
    op->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog, so its buttons, hidden folders and folder actions are ours to set.
    op->setOption(QFileDialog::DontUseNativeDialog);
    op->setFileMode(QFileDialog::Directory);
    op->setOption(QFileDialog::ShowDirsOnly);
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
            const QString pasta = escolhidas.isEmpty() ? op->directory().path() : escolhidas.first();
            const QFileInfo info(pasta);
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
            op->setDirectory(pai);
        });
    });
    if (auto* grade = qobject_cast<QGridLayout*>(op->layout())) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(novaPasta);
        linha->addWidget(deletarPasta);
        linha->addStretch();
        grade->addLayout(linha, grade->rowCount(), 0, 1, grade->columnCount());
    }
    connect(op, &QFileDialog::fileSelected, this, [this](const QString& pasta) {
        m_edtLocal->setText(QDir::toNativeSeparators(pasta) + QDir::separator());
    });
    return op;
}

void TFrmGerador::escolherPasta() {
    criarDialogoDePasta()->exec();
}

void TFrmGerador::habilitarEntradas(bool sim) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbRef, m_cbEnt, m_edtLocal, m_sb, m_gerar})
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
    const qint64 entidade = item.left(5).toLongLong(&ok);
    if (!ok)
        throw ErroConversao(u"'"_s + item.left(5) + u"' não é um valor inteiro válido"_s);

    habilitarEntradas(false);
    m_executando = true;
    emit execucaoIniciada();
    const PedidoGeracao pedido{m_cbRef->currentText().left(2), entidade, m_edtLocal->text()};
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
        g.Gerar(pedido);
    } catch (...) {
        // The inputs stay disabled; "Cancelar" re-enables them.
        terminar();
        throw;
    }
    terminar();
    habilitarEntradas(true);
}

void TFrmGerador::acompanharRegistro() {
    m_modelo->atualizar();
    const int ultima = m_modelo->rowCount() - 1;
    if (ultima < 0)
        return;
    const QModelIndex atual = m_modelo->index(ultima, 1);
    m_grade->setCurrentIndex(atual);
    m_grade->scrollTo(atual);
}

void TFrmGerador::closeEvent(QCloseEvent* evento) {
    if (m_executando) {
        m_fecharAoTerminar = true;
        m_app.gerador().ctx.cancelar = true;
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

void TFrmGerador::keyPressEvent(QKeyEvent* evento) {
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
