/*
 * Builds the main window: a top panel, a button bar built from a table of BotaoDaBarra rows, an
 * MDI area between two side panels, and a status bar. The database connection is made once, just
 * after the first show, and it fills the exercise and client labels; a failed connection emits
 * encerrarPrograma. ABRE closes the current child before it adds a new one, so the children it
 * opens replace each other, and the centre welcome panel is shown only while the MDI area has no
 * sub-window. While a generation runs, the bar is disabled and closing the window waits until the
 * run has stopped.
 */
#include "principal.h"

#include "aguarde.h"
#include "aplicacao.h"
#include "engine/relatorios.h"
#include "estilo.h"
#include "gerador_janela.h"
#include "mensagens.h"
#include "rolante.h"
#include "versao.h"
#include "visualizador.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// autoFillBackground makes the palette's Window colour be painted, so each panel shows the kFundo
// background behind its child widgets.
QWidget* painel(QWidget* pai, const QString& nome) {
    auto* p = new QWidget(pai);
    p->setObjectName(nome);
    p->setAutoFillBackground(true);
    QPalette paleta = p->palette();
    paleta.setColor(QPalette::Window, estilo::kFundo);
    p->setPalette(paleta);
    return p;
}

} // namespace

// When the executable path does not exist, the caption falls back to the bare "DUD-UV". Otherwise
// it carries the file's modification time as day/month/year hours:minutes:seconds, followed by the
// four-part version.
QString legendaPrincipal(const QString& executavel, bool modoDesign) {
    QString legenda = u"DUD-UV"_s;
    const QFileInfo info(executavel);
    if (info.exists()) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        legenda = u"VORN 8.0 - MÓDULO DUD-UV - Atualizado dia "_s +
                  info.lastModified().toString(u"dd/MM/yyyy hh:mm:ss"_s) + u" - Versão: "_s + VersaoArquivo();
    }
    // The debug suffix is added in both cases, so even the fallback becomes "DUD-UV (Debug)".
    if (modoDesign)
        legenda += u" (Debug)"_s;
    return legenda;
}

TFrmPrincipalZENTA2018::TFrmPrincipalZENTA2018(Aplicacao& app, const QList<BotaoDaBarra>& botoes,
                                               QWidget* pai)
    : QMainWindow(pai), m_app(app) {
    setObjectName(u"FrmPrincipalZENTA2018"_s);
    setWindowTitle(legendaPrincipal(QCoreApplication::applicationFilePath(), app.modoDesign()));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, estilo::kFundo);
    setPalette(paleta);

    auto* central = painel(this, u"fundo"_s);
    auto* vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);

    // Top panel: title, image, year label, "Sair".
    auto* topo = painel(central, u"PnTopo"_s);
    auto* linhaTopo = new QHBoxLayout(topo);
    auto* imagem = new QLabel(topo);
    imagem->setPixmap(app.img().icone(TDMImg::Imagem::Gerador).pixmap(32, 32));
    auto* titulo = new QLabel(u"DUD-UV - Gerador da Remessa SICAP"_s, topo);
    QFont fonteTitulo = titulo->font();
    fonteTitulo.setBold(true);
    // Scales the current size by 1.4; for example, 9 pt becomes 12.6 pt.
    fonteTitulo.setPointSizeF(fonteTitulo.pointSizeF() * 1.4);
    titulo->setFont(fonteTitulo);
    auto* ano = new QLabel(u"2018"_s, topo);
    ano->setObjectName(u"lblAno"_s);
    auto* sair = new QPushButton(app.img().icone(TDMImg::Imagem::Sair), u"Sair"_s, topo);
    sair->setObjectName(u"Sair"_s);
    // Like the bar's buttons, Sair runs its action inside m_app.protegido.
    connect(sair, &QPushButton::clicked, this, [this] { m_app.protegido([this] { this->sair(); }); });
    linhaTopo->addWidget(imagem);
    linhaTopo->addWidget(titulo);
    linhaTopo->addWidget(ano);
    linhaTopo->addStretch();
    linhaTopo->addWidget(sair);
    vertical->addWidget(topo);

    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    vertical->addLayout(corpo, 1);

    // The button bar with its two groups.
    auto* barra = painel(central, u"BarraBotoes"_s);
    auto* colunaBarra = new QVBoxLayout(barra);
    QGroupBox* grupoAtual = nullptr;
    QVBoxLayout* layoutGrupo = nullptr;
    for (const BotaoDaBarra& b : botoes) {
        // A new group box starts whenever the group name differs from the previous row's, so rows
        // of one group must be adjacent in the table. A name that comes back later gets a second
        // box with the same title.
        if (!grupoAtual || grupoAtual->title() != b.grupo) {
            grupoAtual = new QGroupBox(b.grupo, barra);
            layoutGrupo = new QVBoxLayout(grupoAtual);
            colunaBarra->addWidget(grupoAtual);
        }
        auto* botao = new QPushButton(b.texto, grupoAtual);
        botao->setObjectName(b.texto);
        // imagemDoLog wins first. After it, rows of the "Geração" group get the generator picture
        // and every other row gets the parameters picture.
        botao->setIcon(app.img().icone(b.imagemDoLog             ? TDMImg::Imagem::Log
                                       : b.grupo == u"Geração"_s ? TDMImg::Imagem::Gerador
                                                                 : TDMImg::Imagem::Parametros));
        // A row without an opener stays disabled. temJanela records this so that
        // definirGeracaoEmAndamento re-enables, after a run, only the buttons that open something.
        botao->setEnabled(static_cast<bool>(b.abrir));
        botao->setProperty("temJanela", static_cast<bool>(b.abrir));
        m_botoesDaBarra.append(botao);
        if (b.abrir)
            connect(botao, &QPushButton::clicked, this,
                    [this, abrir = b.abrir] { m_app.protegido([this, &abrir] { abrir(*this); }); });
        layoutGrupo->addWidget(botao);
    }
    colunaBarra->addStretch();
    corpo->addWidget(barra);

    // Side panels around the MDI area; the centre panel shows while no child is open.
    m_painelEsquerdo = painel(central, u"PnEsquerdo"_s);
    m_painelDireito = painel(central, u"PnDireito"_s);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(u"mdi"_s);
    m_mdi->setBackground(estilo::kFundo);
    // The centre panel is a plain child of the viewport and is not in a layout. Its geometry is
    // therefore set by hand, in ajustarPaineis and eventFilter, to cover the whole viewport.
    m_painelCentral = painel(m_mdi->viewport(), u"PnCentral"_s);
    auto* layoutCentral = new QVBoxLayout(m_painelCentral);
    auto* boasVindas =
        new QLabel(u"Tribunal de Contas do Estado do Tocantins\nRemessa SICAP"_s, m_painelCentral);
    boasVindas->setAlignment(Qt::AlignCenter);
    layoutCentral->addWidget(boasVindas);
    // The filter follows the viewport's resizes and paints, keeping the welcome panel sized and
    // its visibility in step with the sub-window list.
    m_mdi->viewport()->installEventFilter(this);
    // QMdiArea also emits this signal with no window when the last child goes away, and that
    // brings the panel back.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { atualizarPainelCentral(); });
    corpo->addWidget(m_painelEsquerdo);
    corpo->addWidget(m_mdi, 1);
    corpo->addWidget(m_painelDireito);
    setCentralWidget(central);

    // Status bar: version, exercise, the scrolling text, client.
    m_versao = new QLabel(u"Vrs: "_s + VersaoArquivo(), this);
    m_versao->setObjectName(u"VRS"_s);
    m_exercicio = new QLabel(this);
    m_exercicio->setObjectName(u"Exerc"_s);
    m_rolante = new TextoRolante(u"Tribunal de Contas do Estado do Tocantins"_s, this);
    m_cliente = new QLabel(this);
    m_cliente->setObjectName(u"Scliente"_s);
    statusBar()->addWidget(m_versao);
    statusBar()->addWidget(m_exercicio);
    statusBar()->addWidget(m_rolante, 1);
    statusBar()->addWidget(m_cliente);
}

QPushButton* TFrmPrincipalZENTA2018::botao(const QString& nome) const {
    return findChild<QPushButton*>(nome);
}

QString TFrmPrincipalZENTA2018::textoVersao() const {
    return m_versao->text();
}
QString TFrmPrincipalZENTA2018::textoExercicio() const {
    return m_exercicio->text();
}
QString TFrmPrincipalZENTA2018::textoCliente() const {
    return m_cliente->text();
}

void TFrmPrincipalZENTA2018::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // showEvent runs on every show; m_jaMostrada limits the connection attempt to the first show.
    if (m_jaMostrada)
        return;
    m_jaMostrada = true;
    // Connect once the window is on screen, so the failure message has a parent.
    QTimer::singleShot(0, this, [this] { m_app.protegido([this] { conectar(); }); });
}

void TFrmPrincipalZENTA2018::conectar() {
    const ResultadoConexao r = m_app.dm().conectar();
    // Every message is shown first, even on success, and only then is the result judged.
    for (const Mensagem& m : r.mensagens)
        mostrarMensagem(this, m);
    if (!r.conectado) {
        // Emits exit code 1 and returns without setting m_conectado; ending the program is left to
        // whoever receives the signal.
        emit encerrarPrograma(1);
        return;
    }
    m_conectado = true;
    const Consulta cadcli = m_app.dm().consultar(u"select clnt1,mexer from cadcli"_s);
    m_exercicio->setText(u"Ex: "_s + cadcli.texto(u"MEXER"));
    m_cliente->setText(cadcli.texto(u"CLNT1"));
}

void TFrmPrincipalZENTA2018::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    ajustarPaineis();
}

void TFrmPrincipalZENTA2018::ajustarPaineis() {
    // Each side panel takes half of what exceeds 1024 pixels; nothing on narrower screens.
    const int lado = std::max(0, static_cast<int>(std::lround((width() - 1024) / 2.0)));
    m_painelEsquerdo->setFixedWidth(lado);
    m_painelDireito->setFixedWidth(lado);
    // The viewport has changed size along with the window, so the centre panel is stretched to
    // match it.
    m_painelCentral->setGeometry(m_mdi->viewport()->rect());
}

bool TFrmPrincipalZENTA2018::eventFilter(QObject* objeto, QEvent* evento) {
    // Paint is watched as well as Resize, so the panel is resized and its visibility rechecked on
    // every repaint of the viewport. The event is always passed on and never swallowed.
    if (objeto == m_mdi->viewport() &&
        (evento->type() == QEvent::Resize || evento->type() == QEvent::Paint)) {
        m_painelCentral->setGeometry(m_mdi->viewport()->rect());
        atualizarPainelCentral();
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TFrmPrincipalZENTA2018::atualizarPainelCentral() {
    // The panel is visible exactly while the MDI area lists no sub-window, whether that sub-window
    // is shown or hidden.
    m_painelCentral->setVisible(m_mdi->subWindowList().isEmpty());
}

QMdiSubWindow* TFrmPrincipalZENTA2018::filhaAtiva() const {
    const auto filhas = m_mdi->subWindowList();
    // Returns the first sub-window in the list, not the active one. That is the only one when
    // children come solely through ABRE.
    return filhas.isEmpty() ? nullptr : filhas.first();
}

QWidget* TFrmPrincipalZENTA2018::ABRE(const std::function<QWidget*()>& criar) {
    // The wait window lives on the stack and goes away when ABRE returns or throws.
    TfrmAguardeVista aguarde(this);
    aguarde.show();
    if (QMdiSubWindow* atual = filhaAtiva()) {
        // Setting WA_DeleteOnClose before close makes an accepted close schedule the deletion. The
        // flush below then destroys the old child before the new one is created.
        atual->setAttribute(Qt::WA_DeleteOnClose);
        // A window that refuses to close (a run still winding down) stays the only one.
        if (!atual->close())
            return nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Updates stay off while the child is built and maximised. They are turned back on both on the
    // normal path and in the catch, which rethrows the error to the caller.
    setUpdatesEnabled(false);
    QWidget* janela = nullptr;
    try {
        janela = criar();
        // addSubWindow wraps the widget in a sub-window that takes ownership of it. ABRE returns
        // the inner widget, not the sub-window.
        QMdiSubWindow* sub = m_mdi->addSubWindow(janela);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        m_painelCentral->hide();
        sub->showMaximized();
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    setUpdatesEnabled(true);
    return janela;
}

void TFrmPrincipalZENTA2018::abrirGerador() {
    ABRE([this] {
        auto* janela = new TFrmGerador(m_app);
        // Starting a run disables the bar and ending it re-enables the bar, both through
        // definirGeracaoEmAndamento.
        connect(janela, &TFrmGerador::execucaoIniciada, this, [this] { definirGeracaoEmAndamento(true); });
        connect(janela, &TFrmGerador::execucaoTerminada, this, [this] { definirGeracaoEmAndamento(false); });
        return janela;
    });
}

// While a run goes on, the bar's windows wait for it: only "Sair" answers, as a request to
// stop the run.
void TFrmPrincipalZENTA2018::definirGeracaoEmAndamento(bool sim) {
    m_geracaoEmAndamento = sim;
    for (QPushButton* b : m_botoesDaBarra)
        b->setEnabled(!sim && b->property("temJanela").toBool());
    // If a close was asked for during the run, the window now closes itself from the event loop,
    // after this signal handler has returned.
    if (!sim && m_encerrarAoTerminar)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TFrmPrincipalZENTA2018::closeEvent(QCloseEvent* evento) {
    // While a run goes on, the close is refused and turned into closing the generator window,
    // which stops the run. definirGeracaoEmAndamento(false) later retries the close.
    if (m_geracaoEmAndamento) {
        // The program ends once the run has stopped.
        m_encerrarAoTerminar = true;
        if (QMdiSubWindow* atual = filhaAtiva())
            atual->close();
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
}

void TFrmPrincipalZENTA2018::sair() {
    // With a visible child, Sair only closes that child and never quits. A child that refuses to
    // close stays open, and the panel check runs either way.
    if (QMdiSubWindow* atual = filhaAtiva(); atual && atual->isVisible()) {
        // During a run the window only stops it now and closes once it has wound down.
        if (atual->close())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        atualizarPainelCentral();
        return;
    }
    // Without a visible child, quitting needs a Yes, and the question preselects No.
    if (perguntarSimNao(this, u"Atenção"_s, u"Deseja Finalizar o Módulo DUD-UV?"_s))
        QCoreApplication::quit();
}

void TFrmPrincipalZENTA2018::logDeErros() {
    TdmGerador& g = m_app.gerador();
    // When carregarLog returns false, an information box is shown instead of the report.
    if (!g.carregarLog()) {
        mostrarMensagem(this, {u"Atenção"_s, Icone::Informacao, u"Não há registros de Log!"_s});
        return;
    }
    visualizarRelatorio(this, RelatorioLog(g.CdsLog));
}

} // namespace duduv
