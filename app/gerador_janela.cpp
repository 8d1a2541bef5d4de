#include "gerador_janela.h"

#include "aplicacao.h"
#include "estilo.h"
#include "grade.h"
#include "mensagens.h"
#include "versao.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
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

ModeloRegistro::ModeloRegistro(Cds& registro, const Aplicacao& app, QObject* pai)
    : QAbstractTableModel(pai), m_registro(registro), m_app(app) {}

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
    if (papel == Qt::DisplayRole) {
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
    m_cbEnt->setMinimumContentsLength(24);
    m_cbEnt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    entradas->setColumnStretch(2, 1);
    layout->addLayout(entradas);

    m_modelo = new ModeloRegistro(app.gerador().CdsGerando, app, this);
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
    m_cancelar = new QPushButton(app.img().icone(TDMImg::Imagem::Cancelar), u"Cancela&r"_s, this);
    m_cancelar->setObjectName(u"RzBitBtn2"_s);
    connect(m_gerar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { gerarArquivos(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { cancelar(); }); });
    botoes->addStretch();
    botoes->addWidget(m_gerar);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);

    app.pessoa().definirBarra(m_p3);
    app.pessoa().aoProgredir([this] { m_modelo->atualizar(); });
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

    const Lembranca lembranca = lerLembranca(dm);
    m_edtLocal->setText(lembranca.pasta);
    if (lembranca.posicaoEntidade) {
        const int posicao = *lembranca.posicaoEntidade;
        m_cbEnt->setCurrentIndex(posicao >= 0 && posicao < m_cbEnt->count() ? posicao : -1);
    }
    m_modelo->atualizar();
}

void TFrmGerador::escolherPasta() {
    const QString pasta = QFileDialog::getExistingDirectory(this, u"Selecione onde o Arquivo será Gerado"_s,
                                                            m_edtLocal->text(), QFileDialog::ShowDirsOnly);
    if (!pasta.isEmpty())
        m_edtLocal->setText(QDir::toNativeSeparators(pasta) + QDir::separator());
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
    TdmGerador& g = m_app.gerador();
    // The entity item starts with its five-digit code; anything else is a conversion error.
    const QString item = m_cbEnt->currentText();
    bool ok = false;
    const qint64 entidade = item.left(5).toLongLong(&ok);
    if (!ok)
        throw ErroConversao(u"'"_s + item.left(5) + u"' não é um valor inteiro válido"_s);

    habilitarEntradas(false);
    m_executando = true;
    const PedidoGeracao pedido{m_cbRef->currentText().left(2), entidade, m_edtLocal->text()};
    try {
        g.Gerar(pedido);
    } catch (...) {
        // The inputs stay disabled; "Cancelar" re-enables them.
        m_executando = false;
        m_modelo->atualizar();
        throw;
    }
    m_executando = false;
    m_modelo->atualizar();
    habilitarEntradas(true);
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
