/*
 * Two choosing windows built on JanelaDeEscolha. TFrmPesquisaEmpresa lists entities through a
 * natural-order proxy, sorts when a title is clicked and jumps to a row by typed letter; empresa()
 * maps the proxy row back to the source to read EMPRESA. TFrmLocalizaPCASP searches the chart of
 * accounts: the fields above the grid build a PesquisaConta for procurar, the grid shows Query1
 * painted by DelegadoPlano, and a memo shows the current account's FUNCAO. Its data is opened on
 * first show rather than in the constructor. Leaving the entity field checks the number, offers
 * the entity search when it is unknown, and recalculates balances.
 */
#include "localizapcasp.h"

#include "app/aplicacao.h"
#include "app/estilo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {
namespace {

// Numbers order as numbers, texts as texts.
class OrdemNatural : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Both trimmed texts are parsed as 64-bit integers, and only when both parse are they compared
    // as numbers: "9" sorts before "10", where text order would put "10" first. When either fails
    // to parse, "10" against "abc" for instance, both are compared as texts by the locale.
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        const QString ta = a.data().toString().trimmed();
        const QString tb = b.data().toString().trimmed();
        bool na = false, nb = false;
        const qlonglong va = ta.toLongLong(&na);
        const qlonglong vb = tb.toLongLong(&nb);
        if (na && nb)
            return va < vb;
        return QString::localeAwareCompare(ta, tb) < 0;
    }
};

// The chart's rows: synthetic accounts red on a light background, the selected row white
// on brown.
class DelegadoPlano : public QStyledItemDelegate {
public:
    DelegadoPlano(const ModeloPlano& modelo, QObject* pai) : QStyledItemDelegate(pai), m_modelo(modelo) {}

    // Precedence runs from parity background, to the synthetic-account colours, to the brown
    // selection, which overrides both. Selected and focus states are cleared so the style adds no
    // highlight or focus frame of its own. Rows are looked up in m_modelo by the view's row, which
    // matches because Query1 is set on the grid without a proxy.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        QColor fundo = indice.row() % 2 == 0 ? estilo::kLinhaImpar : estilo::kLinhaPar;
        QColor texto = Qt::black;
        if (m_modelo.sintetica(indice.row())) {
            fundo = QColor(0xEC, 0xEC, 0xD9);
            texto = Qt::red;
        }
        if (opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
            fundo = QColor(0x80, 0x40, 0x00);
            texto = Qt::white;
        }
        pintor->fillRect(opcao.rect, fundo);
        QStyleOptionViewItem o = opcao;
        initStyleOption(&o, indice);
        o.palette.setColor(QPalette::Text, texto);
        o.palette.setColor(QPalette::HighlightedText, texto);
        o.backgroundBrush = fundo;
        o.state &= ~QStyle::State_Selected;
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(pintor, o, indice);
    }

private:
    // A reference, so the model must outlive the delegate; here it is a member of the window's
    // data module.
    const ModeloPlano& m_modelo;
};

// Keeps only digits: "1.1.2.__" becomes "112", so the mask's dots and blank underscores never
// reach the search.
QString soDigitos(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(Aplicacao& app, QWidget* pai)
    : JanelaDeEscolha(app, u"   PESQUISA DE ENTIDADES"_s, pai), m_dm(app.dm()) {
    // The grid's rows are proxy rows; empresa() maps them back to cdsLocEmpresa before reading a
    // field.
    m_ordem = new OrdemNatural(this);
    m_ordem->setSourceModel(&m_dm.cdsLocEmpresa);
    definirModelo(m_ordem);
    grade()->horizontalHeader()->setSectionsClickable(true);
    connect(grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ordenar(c); });
    m_dm.abrir();
    resize(560, 420);
}

QString TFrmPesquisaEmpresa::legenda() const {
    return u"Pesquisa de Empresas"_s;
}

QString TFrmPesquisaEmpresa::empresa() const {
    const int linha = linhaAtual();
    if (linha < 0)
        return {};
    return m_dm.cdsLocEmpresa.texto(m_ordem->mapToSource(m_ordem->index(linha, 0)).row(), u"EMPRESA");
}

// Always ascending, so clicking the same title again does not reverse the order; the selection
// goes back to the first row.
void TFrmPesquisaEmpresa::ordenar(int coluna) {
    m_ordem->sort(coluna, Qt::AscendingOrder);
    grade()->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
    grade()->horizontalHeader()->setSortIndicatorShown(true);
    irParaLinha(0);
}

// Any single letter or digit sorts by column 1 and moves to the first row whose trimmed column-1
// text starts with it, ignoring case. The key is consumed even when nothing matches, which leaves
// row 0 current after the sort.
bool TFrmPesquisaEmpresa::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grade() && evento->type() == QEvent::KeyPress) {
        const QString letra = static_cast<QKeyEvent*>(evento)->text();
        if (letra.size() == 1 && letra[0].isLetterOrNumber()) {
            // By name, to the first that begins with the letter.
            ordenar(1);
            for (int i = 0; i < m_ordem->rowCount(); ++i)
                if (m_ordem->index(i, 1).data().toString().trimmed().startsWith(letra, Qt::CaseInsensitive)) {
                    irParaLinha(i);
                    break;
                }
            return true;
        }
    }
    return JanelaDeEscolha::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------

TFrmLocalizaPCASP::TFrmLocalizaPCASP(Aplicacao& app, QWidget* pai)
    : JanelaDeEscolha(app, u"   LOCALIZA PLANO DE CONTAS"_s, pai), m_dm(app.dm()) {
    auto* campos = new QGridLayout;
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };

    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(u"editcodigo"_s);
    // Only the digits count; the dots are the mask's.
    m_codigo->setInputMask(u"0.0.0.0.0.00.00.00.00.00.00;_"_s);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(u"Editnome"_s);
    m_sistema = new QComboBox(this);
    m_sistema->setObjectName(u"cbsistema"_s);
    m_corrente = new QComboBox(this);
    m_corrente->setObjectName(u"dbcorrente"_s);
    m_empresa = new QLineEdit(this);
    m_empresa->setObjectName(u"editempresa"_s);
    // An entity is a number: nothing else can be typed, so nothing else reaches SQL.
    m_empresa->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), m_empresa));
    m_botaoEmpresa = new QToolButton(this);
    m_botaoEmpresa->setObjectName(u"speedbutton2"_s);
    m_botaoEmpresa->setText(u"..."_s);
    m_botaoEmpresa->setToolTip(u"Consulta tabela de Entidades"_s);
    m_usuario = new QCheckBox(u"Filtrar contas inseridas pelo usuário"_s, this);
    m_usuario->setObjectName(u"chusuario"_s);
    m_procurar = new QPushButton(u"&Procurar"_s, this);
    m_procurar->setObjectName(u"btnProcura"_s);
    m_procurar->setAutoDefault(false);

    campos->addWidget(rotulo(u"Código"_s), 0, 0);
    campos->addWidget(m_codigo, 1, 0);
    campos->addWidget(rotulo(u"Descrição"_s), 0, 1);
    campos->addWidget(m_nome, 1, 1);
    campos->addWidget(rotulo(u"Sistema"_s), 0, 2);
    campos->addWidget(m_sistema, 1, 2);
    campos->addWidget(rotulo(u"Detalhamento (Conta  Corrente)"_s), 2, 0);
    campos->addWidget(m_corrente, 3, 0);
    campos->addWidget(rotulo(u"Entidade"_s), 2, 1);
    auto* entidade = new QHBoxLayout;
    entidade->addWidget(m_empresa);
    entidade->addWidget(m_botaoEmpresa);
    campos->addLayout(entidade, 3, 1);
    campos->addWidget(m_usuario, 3, 2);
    campos->addWidget(m_procurar, 3, 3);
    campos->setColumnStretch(1, 2);
    corpo()->addLayout(campos);

    // Query1 is the grid's model with no proxy in between, so grid rows index Query1 directly in
    // balcoEscolhido and mostrarFuncao.
    definirModelo(&m_dm.Query1);
    grade()->setItemDelegate(new DelegadoPlano(m_dm.Query1, grade()));
    grade()->horizontalHeader()->setStretchLastSection(false);
    grade()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The chart's codes have up to 17 digits: the code column shows them whole.
    const int larguras[] = {150, 40, 0, 40, 95, 50, 80, 110};
    for (int c = 0; c < 8; ++c)
        if (larguras[c] > 0)
            grade()->setColumnWidth(c, larguras[c]);

    m_funcao = new QPlainTextEdit(this);
    m_funcao->setObjectName(u"memoFuncao"_s);
    m_funcao->setReadOnly(true);
    m_funcao->setMaximumHeight(80);
    // Index 3 of the base layout places the memo after the title panel, the body and the grid,
    // just above the footer buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(3, m_funcao);

    // Each of these four has its own case in eventFilter. The detail combo refills on focus, the
    // entity field acts on focus loss, and the three text fields handle arrows and Enter.
    for (QWidget* w : {static_cast<QWidget*>(m_codigo), static_cast<QWidget*>(m_nome),
                       static_cast<QWidget*>(m_empresa), static_cast<QWidget*>(m_corrente)})
        w->installEventFilter(this);

    connect(m_procurar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { procurar(); }); });
    // A change of system searches at once; preencherSistemas blocks this signal while refilling,
    // so filling the list does not start a search.
    connect(m_sistema, &QComboBox::currentIndexChanged, this, [this] { m_app.protegido([this] { procurar(); }); });
    connect(m_usuario, &QCheckBox::toggled, this,
            [this](bool marcado) { m_app.protegido([&] { m_dm.filtrarUsuario(marcado); }); });
    connect(m_botaoEmpresa, &QToolButton::clicked, this,
            [this] { m_app.protegido([this] { pesquisarEntidade(); }); });
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostrarFuncao(); });
    connect(&m_dm.Query1, &QAbstractItemModel::modelReset, this, [this] { mostrarFuncao(); });
    resize(1000, 620);
}

QString TFrmLocalizaPCASP::legenda() const {
    return u"Pesquisar Conta do Plano"_s;
}

void TFrmLocalizaPCASP::definirFaixa(const QString& prefixo) {
    m_dm.definirFaixa(prefixo);
}

QString TFrmLocalizaPCASP::balcoEscolhido() const {
    const int linha = linhaAtual();
    return linha < 0 ? QString() : m_dm.Query1.texto(linha, u"BALCO");
}

// m_ativada limits ativar to the first show, so hiding and showing the window again does not
// reopen the data.
void TFrmLocalizaPCASP::showEvent(QShowEvent* evento) {
    JanelaDeEscolha::showEvent(evento);
    if (!m_ativada) {
        m_ativada = true;
        m_app.protegido([this] { ativar(); });
    }
}

void TFrmLocalizaPCASP::ativar() {
    // A caller's opening (non-zero tag) shows balances from the start.
    if (m_tag != 0)
        m_dm.CALCULA_SALDOS(m_empresa->text());
    m_dm.abrirTudo();
    preencherSistemas();
}

void TFrmLocalizaPCASP::preencherSistemas() {
    const QSignalBlocker bloqueio(m_sistema);
    m_sistema->clear();
    m_sistema->addItem(QString()); // no system
    // The empty first item is the choice of no system; it is trimmed to an empty sistema in
    // procurar.
    m_sistema->addItems(m_dm.sistemas());
}

// Refilled each time the combo gains focus. The earlier choice is kept when it is still listed;
// otherwise findText gives -1, max turns that into 0, and the empty item is selected.
void TFrmLocalizaPCASP::preencherDetalhes() {
    const QString atual = m_corrente->currentText();
    m_corrente->clear();
    m_corrente->addItem(QString());
    m_corrente->addItems(m_dm.detalhes());
    m_corrente->setCurrentIndex(std::max(0, m_corrente->findText(atual)));
}

// A description of blanks only is sent as a null string, and the code is sent as digits only. The
// code field is then cleared, so the next search has no code unless one is typed again.
void TFrmLocalizaPCASP::procurar() {
    PesquisaConta p;
    p.sistema = m_sistema->currentText().trimmed();
    p.descricao = m_nome->text().trimmed().isEmpty() ? QString() : m_nome->text();
    p.codigo = soDigitos(m_codigo->text());
    p.detalhe = m_corrente->currentText();
    m_codigo->clear();
    m_dm.procurar(p);
}

void TFrmLocalizaPCASP::mostrarFuncao() {
    const int linha = linhaAtual();
    m_funcao->setPlainText(linha < 0 ? QString() : m_dm.Query1.texto(linha, u"FUNCAO"));
}

// The search dialog opened here takes focus from the entity field and can cause another FocusOut;
// the flag makes that nested call return at once. It is reset on a normal exit and before an
// exception is rethrown. If the search is cancelled, balances are still recalculated for the
// number as typed.
void TFrmLocalizaPCASP::sairDaEntidade() {
    if (m_saindoDaEntidade)
        return;
    m_saindoDaEntidade = true;
    try {
        const QString numero = m_empresa->text().trimmed();
        if (!numero.isEmpty() && !m_dm.entidadeExiste(numero)) {
            TFrmPesquisaEmpresa pesquisa(m_app, this);
            if (pesquisa.exec() == QDialog::Accepted)
                m_empresa->setText(pesquisa.empresa());
        }
        m_dm.CALCULA_SALDOS(m_empresa->text());
    } catch (...) {
        m_saindoDaEntidade = false;
        throw;
    }
    m_saindoDaEntidade = false;
}

// Focus goes back to the entity field so that leaving it again runs sairDaEntidade on the chosen
// number.
void TFrmLocalizaPCASP::pesquisarEntidade() {
    TFrmPesquisaEmpresa pesquisa(m_app, this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    m_empresa->setText(pesquisa.empresa());
    if (m_empresa->isEnabled())
        m_empresa->setFocus();
}

bool TFrmLocalizaPCASP::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_corrente && evento->type() == QEvent::FocusIn) {
        m_app.protegido([this] { preencherDetalhes(); });
    } else if (objeto == m_empresa && evento->type() == QEvent::FocusOut) {
        // Leaving the field, not the window (a message box, another application).
        const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            m_app.protegido([this] { sairDaEntidade(); });
    } else if (evento->type() == QEvent::KeyPress &&
               (objeto == m_codigo || objeto == m_nome || objeto == m_empresa)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Down and Up move focus as Tab and Shift+Tab do. Enter searches and then focuses the
        // grid; when pressed in the entity field, that move also sends it a FocusOut and so runs
        // sairDaEntidade.
        if (tecla == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            m_app.protegido([this] { procurar(); });
            grade()->setFocus();
            return true;
        }
    }
    return JanelaDeEscolha::eventFilter(objeto, evento);
}

} // namespace duduv::parametros
