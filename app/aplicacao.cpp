/*
 * Builds the application layer: stock icons for buttons and statuses, the widget-based
 * Interlocutor through which the engine shows messages, progress, reports and the wait window, and
 * the QApplication subclass that owns the modules and catches exceptions. criarModulos must run
 * before dm(), acp() or gerador() are used, because it builds TDM, TACP and TdmGerador in that
 * order and routes the client register's refusals to tratarRecusa. Exceptions from event handlers
 * or from protegido() reach tratar(), which closes the wait window, shows the translated messages
 * and may renew the connection or schedule the program's end.
 */
#include "aplicacao.h"

#include "db/idioma.h"
#include "engine/relatorio.h"
#include "estilo.h"
#include "generators/cronograma.h"
#include "mensagens.h"
#include "visualizador.h"

#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace duduv {

// Maps each Imagem to a stock icon of the current style; the empty icon at the end is reached only
// for a value outside the enum.
QIcon TDMImg::icone(Imagem imagem) const {
    QStyle* s = QApplication::style();
    switch (imagem) {
    case Imagem::Sucesso:
        return s->standardIcon(QStyle::SP_DialogApplyButton);
    case Imagem::Indicativo:
        return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case Imagem::SemRegistros:
        return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case Imagem::Impeditivo:
        return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case Imagem::Gerador:
        return s->standardIcon(QStyle::SP_FileDialogNewFolder);
    case Imagem::Log:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case Imagem::Parametros:
        return s->standardIcon(QStyle::SP_FileDialogListView);
    case Imagem::Sair:
        return s->standardIcon(QStyle::SP_DialogCloseButton);
    case Imagem::Pasta:
        return s->standardIcon(QStyle::SP_DirOpenIcon);
    case Imagem::Gerar:
        return s->standardIcon(QStyle::SP_MediaPlay);
    case Imagem::Cancelar:
        return s->standardIcon(QStyle::SP_DialogCancelButton);
    }
    return {};
}

QIcon TDMImg::iconePrograma() {
    // Drawn, not shipped: the title panel's teal with the module's initials.
    QIcon icone;
    // One pixmap per common size so Qt can pick a sharp one; at 48 px the corners round by 8 px
    // and the text is 21 px (48*9/20 in integer division), and at 16 px it is 7 px.
    for (int lado : {16, 24, 32, 48, 64}) {
        QPixmap imagem(lado, lado);
        imagem.fill(Qt::transparent);
        QPainter pintor(&imagem);
        pintor.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradiente(0, 0, 0, lado);
        gradiente.setColorAt(0, estilo::kTituloInicio);
        gradiente.setColorAt(1, estilo::kTituloFim);
        pintor.setBrush(gradiente);
        pintor.setPen(Qt::NoPen);
        pintor.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
        QFont fonte = pintor.font();
        fonte.setBold(true);
        fonte.setPixelSize(std::max(6, lado * 9 / 20));
        pintor.setFont(fonte);
        pintor.setPen(Qt::white);
        pintor.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, u"UV"_s);
        icone.addPixmap(imagem);
    }
    return icone;
}

// ---------------------------------------------------------------------------------------

QWidget* InterlocutorJanela::dono() const {
    // The active window parents the dialogs; it is null when no window of the program is active.
    return QApplication::activeWindow();
}

void InterlocutorJanela::mostrar(const Mensagem& mensagem) {
    mostrarMensagem(dono(), mensagem);
}

bool InterlocutorJanela::perguntar(const QString& titulo, const QString& texto) {
    return perguntarSimNao(dono(), titulo, texto);
}

void InterlocutorJanela::processarEventos() {
    QCoreApplication::processEvents();
}

// A negative passos becomes a zero maximum and concluidos is held to 0..passos. The QPointer skips
// the bar once the generation window is gone, but the callback still runs.
void InterlocutorJanela::progresso(int concluidos, int passos) {
    if (m_barra) {
        m_barra->setMaximum(std::max(passos, 0));
        m_barra->setValue(std::clamp(concluidos, 0, std::max(passos, 0)));
    }
    if (m_aoProgredir)
        m_aoProgredir();
}

void InterlocutorJanela::mostrarRelatorio(const Relatorio& relatorio) {
    visualizarRelatorio(dono(), relatorio);
}

// An empty text destroys the wait window. Otherwise the window is created on first use, parented
// to the active window, updated and shown, and events are then processed so it paints before the
// caller's work continues.
void InterlocutorJanela::aguarde(const QString& texto, int posicao, int total) {
    if (texto.isEmpty()) {
        m_aguarde.reset();
        return;
    }
    if (!m_aguarde)
        m_aguarde = std::make_unique<TfrmAguardeVista>(dono());
    m_aguarde->definirProgresso(posicao, total);
    m_aguarde->definirMensagem(texto);
    if (!m_aguarde->isVisible())
        m_aguarde->show();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(u"DUD-UV"_s);
    setApplicationDisplayName(u"DUD-UV"_s);
    setApplicationVersion(QStringLiteral(DUDUV_VERSAO));
    setWindowIcon(TDMImg::iconePrograma());
    carregarIdiomaDoQt();
    m_modoDesign = argumentoDesign(arguments());
}

Aplicacao::~Aplicacao() {
    // Released in reverse order of creation: the generator was built from the TDM and TACP, so it
    // goes before them.
    m_gerador.reset();
    m_acp.reset();
    m_dm.reset();
}

bool Aplicacao::argumentoDesign(const QStringList& argumentos) {
    // The option naming the installation is not a positional argument.
    QStringList posicionais;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == u"--programa"_s) {
            ++i;
            continue;
        }
        if (!argumentos[i].startsWith(u"--programa="_s))
            posicionais << argumentos[i];
    }
    // Index 0 is the program itself. Example: "prog /pasta design" and "prog --programa /x /pasta
    // design" both leave "design" third, so design mode is on.
    return posicionais.size() > 2 && posicionais[2] == u"design"_s;
}

void Aplicacao::criarModulos(const QString& pastaPrograma) {
    // Calling this again replaces the earlier modules, releasing the generator first for the same
    // reason as the destructor.
    m_gerador.reset();
    m_acp.reset();
    m_dm.reset();
    m_dm = std::make_unique<TDM>(Instalacao(pastaPrograma));
    m_acp = std::make_unique<TACP>();
    m_gerador = std::make_unique<TdmGerador>(*m_dm, *m_acp, m_pessoa);
    m_gerador->definirCronograma(geradores::cronograma());
    m_gerador->modoDesign = m_modoDesign;
    // A refusal by the client register goes straight to the translator and its messages.
    m_dm->CdsCliente.aoRecusar(
        [this](const ErroBanco& e, CadastroCliente::Operacao) { tratarRecusa(e.mensagem()); });
}

// An exception thrown by a receiver is handled here instead of escaping the event loop, and the
// event then counts as not handled.
bool Aplicacao::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const std::exception& e) {
        tratar(e);
    }
    return false;
}

void Aplicacao::tratar(const std::exception& erro) {
    // The empty text closes any open wait window before the messages appear.
    m_pessoa.aguarde({}, 0, 0);
    // Before criarModulos there is no TDM, so the support data are default-built.
    const Suporte suporte = m_dm ? Suporte::ler(m_dm->instalacao()) : Suporte{};
    bool renovar = false;
    bool encerrar = false;
    for (const Mensagem& m : AppException(erro, suporte)) {
        mostrarMensagem(activeWindow(), m);
        renovar = renovar || m.renovarConexao;
        encerrar = encerrar || m.encerrarPrograma;
    }
    // A failed renewal adds its own message and ends the program as well.
    if (renovar && m_dm) {
        const ResultadoConexao r = m_dm->renovar();
        if (!r.conectado) {
            mostrarMensagem(activeWindow(), mensagemFalhaConexao());
            encerrar = true;
        }
    }
    // Quitting is queued with a zero timer, so it runs after the current handler and notify have
    // returned.
    if (encerrar)
        QTimer::singleShot(0, this, &QCoreApplication::quit);
}

void Aplicacao::tratarRecusa(const QString& texto) {
    bool encerrar = false;
    // Requires the modules, since it dereferences m_dm for the auxiliary query; this is also
    // reached from TFormBase::emTransacao.
    for (const Mensagem& m : TrataErroBanco(texto, m_dm->consultaAuxiliar())) {
        processEvents();
        mostrarMensagem(activeWindow(), m);
        encerrar = encerrar || m.encerrarPrograma;
    }
    if (encerrar)
        QTimer::singleShot(0, this, &QCoreApplication::quit);
}

} // namespace duduv
