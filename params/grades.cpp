/*
 * Shared helpers for the parameter windows' grids: a delegate whose colours come from each
 * window's own rule, a factory for the read-only row-selecting table, helpers that read and move
 * the current row, a bold label, and the Confirmar/Cancelar foot of a list dialog. A window
 * creates its grid with novaGrade, installs a DelegadoCores with its rule, and uses irParaLinha
 * and linhaAtual to move and read the selection.
 */
#include "grades.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

DelegadoCores::DelegadoCores(Regra regra, QObject* pai) : QStyledItemDelegate(pai), m_regra(std::move(regra)) {}

// The rule is told whether the cell is selected or focused, and it alone picks the colours. The
// selected state is cleared so the style does not paint its highlight over the rule's background.
// The text colour is set for normal and highlighted text alike.
void DelegadoCores::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
    const bool destaque = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const Pintura p = m_regra(indice, destaque);
    pintor->fillRect(opcao.rect, p.fundo);
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    o.palette.setColor(QPalette::Text, p.texto);
    o.palette.setColor(QPalette::HighlightedText, p.texto);
    o.backgroundBrush = p.fundo;
    o.font.setBold(p.negrito);
    o.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(pintor, o, indice);
}

QTableView* novaGrade(QWidget* pai, const QString& nome) {
    auto* grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels; for example, a 16-pixel font gives 22-pixel
    // rows.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setHighlightSections(false);
    return grade;
}

int linhaAtual(const QTableView* grade) {
    return grade->currentIndex().isValid() ? grade->currentIndex().row() : -1;
}

// Nothing happens without a model or on an empty one; otherwise the row is clamped, so -1 on a
// 5-row model selects row 0 and 9 selects row 4.
void irParaLinha(QTableView* grade, int linha) {
    const int linhas = grade->model() ? grade->model()->rowCount() : 0;
    if (linhas == 0)
        return;
    linha = std::clamp(linha, 0, linhas - 1);
    grade->setCurrentIndex(grade->model()->index(linha, 0));
    grade->selectRow(linha);
}

QLabel* rotuloNegrito(const QString& texto, const QString& nome, QWidget* pai) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    return rotulo;
}

// An empty callback is replaced by the dialog's accept, so the button and a double click always
// have a target. Cancelar's autoDefault is off so it never takes the default role from Confirmar.
void botoesDeEscolha(QDialog* dialogo, QBoxLayout* layout, QTableView* grade, std::function<void()> confirmar) {
    if (!confirmar)
        confirmar = [dialogo] { dialogo->accept(); };
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(u"&Confirmar"_s, dialogo);
    ok->setObjectName(u"BtnOk"_s);
    ok->setDefault(true);
    auto* cancela = new QPushButton(u"Cancela&r"_s, dialogo);
    cancela->setObjectName(u"BtnCancel"_s);
    cancela->setAutoDefault(false);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    layout->addLayout(botoes);
    QObject::connect(ok, &QPushButton::clicked, dialogo, confirmar);
    QObject::connect(cancela, &QPushButton::clicked, dialogo, &QDialog::reject);
    QObject::connect(grade, &QTableView::doubleClicked, dialogo, confirmar);
}

} // namespace duduv::parametros
