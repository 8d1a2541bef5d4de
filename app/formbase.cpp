/*
 * Implements the shared maintenance dialog: a title panel, navigation buttons, a content area for
 * the concrete window, and Confirmar, Cancelar and Sair buttons whose clicks run the hooks through
 * Aplicacao::protegido. aplicarEstado switches controls between browse and edit states by their
 * role and their "tag" property, and showEvent applies the browse state once the concrete controls
 * exist. Inputs bound with vincular feed registro() and carregarRegistro() through a value
 * property, and every change signal calls revalidar, which marks invalid inputs and gates
 * Confirmar. Saving and deleting run in one database transaction through emTransacao, and only
 * success returns the window to browse state.
 */
#include "formbase.h"

#include "aplicacao.h"
#include "db/erros.h"
#include "estilo.h"
#include "grade.h"
#include "mensagens.h"
#include "versao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// A control with no "tag" property reads as 0.
int tagDe(const QObject* o) {
    return o->property("tag").toInt();
}

// Defaults to the Base role, which is the background of inputs and item views.
void pintarFundo(QWidget* w, const QColor& cor, QPalette::ColorRole papel = QPalette::Base) {
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
    w->update();
}

// The controls that take a typed or chosen value: they get the Enter and arrow-key handling, and
// they count as owners in dentroDeOutroControle.
bool ehEntrada(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

TFormBase::TFormBase(Aplicacao& app, const QString& titulo, QWidget* pai) : QDialog(pai), m_app(app) {
    setAutoFillBackground(true);
    pintarFundo(this, estilo::kFundo, QPalette::Window);
    auto* layout = new QVBoxLayout(this);

    m_titulo = estilo::painelTitulo(titulo, this);
    layout->addWidget(m_titulo);

    auto* navegacao = new QHBoxLayout;
    // Buttons are not auto-default, so Enter in an input does not press one; the event filter uses
    // Enter to move the focus instead.
    auto criar = [&](QHBoxLayout* linha, const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        linha->addWidget(b);
        return b;
    };
    auto* bInserir = criar(navegacao, u"BtnInserir"_s, u"&Inserir"_s);
    auto* bAlterar = criar(navegacao, u"BtnAlterar"_s, u"&Alterar"_s);
    auto* bExcluir = criar(navegacao, u"BtnExcluir"_s, u"&Excluir"_s);
    criar(navegacao, u"BtnLocalizar"_s, u"&Localizar"_s);
    criar(navegacao, u"BtnImprimir"_s, u"Im&primir"_s);
    navegacao->addStretch();
    layout->addLayout(navegacao);

    m_conteudo = new QWidget(this);
    layout->addWidget(m_conteudo, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    auto* ok = criar(rodape, u"BtnOk"_s, u"&Confirmar"_s);
    auto* cancela = criar(rodape, u"BtnCancel"_s, u"Cancela&r"_s);
    auto* sair = criar(rodape, u"BtnSair"_s, u"Sair (Esc)"_s);
    sair->hide();
    layout->addLayout(rodape);

    // Each action runs through protegido, so its exceptions reach the global handler instead of
    // the event loop.
    connect(bInserir, &QPushButton::clicked, this, [this] { m_app.protegido([this] { inserir(); }); });
    connect(bAlterar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { alterar(); }); });
    connect(bExcluir, &QPushButton::clicked, this, [this] { m_app.protegido([this] { excluir(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { m_app.protegido([this] { confirmar(); }); });
    connect(cancela, &QPushButton::clicked, this, [this] { m_app.protegido([this] { cancelarEdicao(); }); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* TFormBase::botao(const QString& nome) const {
    return findChild<QPushButton*>(nome);
}

// Runs on every show: inputs present at that moment get the key filter, and the window goes back
// to browse state.
void TFormBase::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    setWindowTitle(u"DUD-UV (Vrs. "_s + VersaoArquivo() + u")"_s);
    for (QWidget* w : findChildren<QWidget*>())
        if (ehEntrada(w))
            w->installEventFilter(this);
    ModoConsulta();
}

void TFormBase::registrarGrade(QTableView* grade) {
    grade->setItemDelegate(new DelegadoGrade(grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click acts as Alterar, which does nothing while the window is already editing.
    connect(grade, &QTableView::doubleClicked, this, [this] { m_app.protegido([this] { alterar(); }); });
}

void TFormBase::vincular(QWidget* entrada, const QString& campo, Regra regra) {
    // For a QLineEdit the user property is "text", notified by textChanged; a property without a
    // notify signal cannot trigger revalidation, so the binding is refused with Erro.
    const QMetaObject* meta = entrada->metaObject();
    // A rich-text edit's own value is its HTML; the record holds its plain text.
    QMetaProperty propriedade = qobject_cast<QTextEdit*>(entrada)
                                    ? meta->property(meta->indexOfProperty("plainText"))
                                    : meta->userProperty();
    if (!propriedade.isValid() || !propriedade.hasNotifySignal())
        throw Erro(u"A entrada "_s + entrada->objectName() + u" não tem um valor que se possa vincular."_s);
    m_vinculos.append({campo, {entrada, QByteArray(propriedade.name()), std::move(regra)}});
    // The notify signal is known only as a QMetaMethod at run time, so revalidar is looked up by
    // signature to connect method to method.
    const int slot = metaObject()->indexOfSlot("revalidar()");
    connect(entrada, propriedade.notifySignal(), this, metaObject()->method(slot));
    // Checks at once, so a new binding shows its state immediately.
    revalidar();
}

QVariant TFormBase::valorDe(const Vinculo& v) const {
    // Reads the property by name, so the value has the type the input's property holds (QString,
    // QDate, bool and so on).
    return v.entrada->property(v.propriedade.constData());
}

QVariantMap TFormBase::registro() const {
    QVariantMap r;
    // If two bindings share a field name, the later one's value wins, because insert replaces the
    // earlier entry.
    for (const auto& [campo, v] : m_vinculos)
        r.insert(campo, valorDe(v));
    return r;
}

void TFormBase::carregarRegistro(const QVariantMap& registro) {
    for (const auto& [campo, v] : m_vinculos) {
        // Signals are blocked so each assignment does not rerun revalidar; a single pass runs
        // after every field is filled.
        const QSignalBlocker bloqueio(v.entrada);
        v.entrada->setProperty(v.propriedade.constData(), registro.value(campo));
    }
    revalidar();
}

QString TFormBase::problemaDe(const QString& campo) const {
    // The first binding with that name and a rule answers; a field that is unbound or has no rule
    // answers empty.
    for (const auto& [nome, v] : m_vinculos)
        if (nome == campo && v.regra)
            return v.regra(valorDe(v));
    return {};
}

bool TFormBase::registroValido() const {
    // A binding without a rule counts as valid.
    for (const auto& [campo, v] : m_vinculos)
        if (v.regra && !v.regra(valorDe(v)).isEmpty())
            return false;
    return true;
}

// The tool tip and the "invalido" property are set in both states, but colours and the Confirmar
// button change only in edit state, so the browse-state grey is left alone.
void TFormBase::revalidar() {
    for (const auto& [campo, v] : m_vinculos) {
        const QString problema = v.regra ? v.regra(valorDe(v)) : QString();
        // The reason shows on the input itself, in red, as long as it holds.
        v.entrada->setToolTip(problema);
        v.entrada->setProperty("invalido", !problema.isEmpty());
        if (m_edicao)
            pintarFundo(v.entrada, problema.isEmpty() ? QApplication::palette().color(QPalette::Base)
                                                      : estilo::kEntradaInvalida);
    }
    if (m_edicao)
        if (QPushButton* ok = botao(u"BtnOk"_s))
            ok->setEnabled(registroValido());
}

void TFormBase::ModoConsulta() {
    aplicarEstado(false);
}
void TFormBase::ModoEdicao() {
    aplicarEstado(true);
}

namespace {

// The part a control plays for the browse and edit states.
enum class Papel { Nenhum, Grade, Confirmacao, Botao, Rapido, Marcador, Memo, Combo, Entrada };

// Controls inside another control (a spin box's line edit, a grid's corner button) follow
// their owner, not a rule of their own.
bool dentroDeOutroControle(const QWidget* w, const QWidget* janela) {
    // Walks up to the window; a spin box's inner line edit has the spin box as an ancestor, so it
    // is skipped and follows its owner.
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (ehEntrada(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// Order matters: QCheckBox and QToolButton are also QAbstractButton, and memos and combo boxes
// would also pass ehEntrada, so the more specific checks come first.
Papel papelDe(const QWidget* w) {
    if (qobject_cast<const QTableView*>(w))
        return Papel::Grade;
    if (qobject_cast<const QCheckBox*>(w))
        return Papel::Marcador;
    if (qobject_cast<const QToolButton*>(w))
        return Papel::Rapido;
    if (qobject_cast<const QAbstractButton*>(w)) {
        const QString nome = w->objectName().toUpper();
        // Only BtnOk and BtnCancel, matched regardless of case, are confirmation buttons.
        return nome == u"BTNOK"_s || nome == u"BTNCANCEL"_s ? Papel::Confirmacao : Papel::Botao;
    }
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return Papel::Memo;
    if (qobject_cast<const QComboBox*>(w))
        return Papel::Combo;
    if (ehEntrada(w))
        return Papel::Entrada;
    return Papel::Nenhum;
}

} // namespace

void TFormBase::aplicarEstado(bool edicao) {
    m_edicao = edicao;
    // Colours come from the application palette rather than the widget's, so a grey or red
    // background painted earlier is replaced.
    const QColor janela = QApplication::palette().color(QPalette::Base);
    const QColor botao = QApplication::palette().color(QPalette::Button);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (dentroDeOutroControle(w, this))
            continue;
        const int tag = tagDe(w);
        switch (papelDe(w)) {
        case Papel::Nenhum:
            break;
        case Papel::Grade: {
            // Grids with tag 2 are edited in place; others are browsed.
            const bool ativa = tag == 2 ? edicao : !edicao;
            w->setEnabled(ativa);
            QColor cor = ativa ? estilo::kLinhaImpar : botao;
            // Tag 55 ties the colour to the state rather than to being enabled: in browse state
            // such a grid is enabled but painted in the button colour.
            if (tag == 55)
                cor = edicao ? estilo::kLinhaImpar : botao;
            pintarFundo(w, cor);
            break;
        }
        case Papel::Confirmacao:
        case Papel::Botao: {
            // Example: in browse state Inserir is enabled and Confirmar disabled; tag 2 swaps this
            // for a single button.
            bool ativo = papelDe(w) == Papel::Confirmacao ? edicao : !edicao;
            if (tag == 2)
                ativo = !ativo;
            w->setEnabled(ativo);
            break;
        }
        // Tool buttons are usable only in edit state.
        case Papel::Rapido:
            w->setEnabled(edicao);
            break;
        case Papel::Marcador:
            // A check box of a browse-state action (tag 2) follows the buttons.
            w->setEnabled(tag == 2 ? !edicao : edicao);
            break;
        case Papel::Memo:
            // A memo with tag 99 keeps its enabled state and colour in both states.
            if (tag == 99)
                break;
            [[fallthrough]];
        case Papel::Combo:
        case Papel::Entrada:
            w->setEnabled(edicao);
            pintarFundo(w, edicao ? janela : estilo::kEntradaConsulta);
            // A plain list (not bound to a field) shows no choice while browsing.
            if (!edicao && papelDe(w) == Papel::Combo && !vinculada(w))
                static_cast<QComboBox*>(w)->setCurrentIndex(-1);
            break;
        }
    }
    // The loop enabled Confirmar in edit state; revalidar then reduces that to whether every rule
    // passes and paints the invalid inputs.
    if (edicao)
        revalidar();
}

bool TFormBase::vinculada(const QWidget* entrada) const {
    for (const auto& [campo, v] : m_vinculos)
        if (v.entrada == entrada)
            return true;
    return false;
}

bool TFormBase::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter, Return and Down move the focus forward and Up moves it back in single-line inputs;
    // multi-line edits keep these keys for their text, and an open combo list keeps them for
    // choosing.
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool multilinha = qobject_cast<QTextEdit*>(objeto) || qobject_cast<QPlainTextEdit*>(objeto);
        const bool abertoCombo =
            qobject_cast<QComboBox*>(objeto) && static_cast<QComboBox*>(objeto)->view()->isVisible();
        if (!multilinha && !abertoCombo) {
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                tecla->key() == Qt::Key_Down) {
                focusNextChild();
                return true;
            }
            if (tecla->key() == Qt::Key_Up) {
                focusPreviousChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormBase::inserir() {
    // aoInserir prepares the new record before the controls switch; aoEntrarEmEdicao runs after
    // the inputs are enabled, so it can lock some of them and set the focus.
    aoInserir();
    ModoEdicao();
    aoEntrarEmEdicao();
}

void TFormBase::alterar() {
    // Ignored while editing, for instance on a double click in the grid during an edit.
    if (m_edicao)
        return;
    if (tabelaVazia()) {
        mostrarMensagem(this, {u"Erro"_s, Icone::Aviso, u"Não há registros para Alterar!!!"_s});
        return;
    }
    if (!podeAlterar())
        return;
    aoAlterar();
    ModoEdicao();
    aoEntrarEmEdicao();
}

// Only ErroBanco is caught; any other exception goes on to the caller, which on the button path is
// protegido.
bool TFormBase::emTransacao(const std::function<void()>& trabalho, const QString& falha) {
    try {
        m_app.dm().emTransacao(trabalho);
        return true;
    } catch (const ErroBanco& e) {
        // The refusal through the translator, then the window's own message.
        m_app.tratarRecusa(e.mensagem());
        mostrarMensagem(this, {u"Erro"_s, Icone::Erro, falha});
        return false;
    }
}

void TFormBase::excluir() {
    if (tabelaVazia()) {
        mostrarMensagem(this, {u"Erro"_s, Icone::Aviso, u"Não há registros para Excluir!!!"_s});
        return;
    }
    if (!podeExcluir())
        return;
    if (!perguntarSimNao(this, u"Aviso"_s, u"Deseja realmente excluir o Registro?"_s))
        return;
    // After a refusal nothing is discarded and the window keeps its state.
    if (emTransacao([this] { apagar(); }, u"Erro ao Excluir o Registro!!!"_s)) {
        descartar();
        ModoConsulta();
    }
}

void TFormBase::confirmar() {
    // The bound rules are checked first, then the window's own validar; if either fails, the
    // window stays in edit state and nothing is written.
    if (!m_edicao || !registroValido() || !validar())
        return;
    // After a refusal the window keeps edit state and the pending change, so the user can correct
    // it.
    if (emTransacao([this] { gravar(); }, u"Erro ao Gravar o Registro!!!"_s)) {
        descartar();
        ModoConsulta();
    }
}

void TFormBase::cancelarEdicao() {
    // Discards first, so the browse state shows the stored data.
    descartar();
    ModoConsulta();
}

} // namespace duduv
