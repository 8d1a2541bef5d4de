#include "grades.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace duduv::parametros {

DelegadoCores::DelegadoCores(Regra regra, QObject* pai) : QStyledItemDelegate(pai), m_regra(std::move(regra)) {}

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
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setHighlightSections(false);
    return grade;
}

int linhaAtual(const QTableView* grade) {
    return grade->currentIndex().isValid() ? grade->currentIndex().row() : -1;
}

void irParaLinha(QTableView* grade, int linha) {
    const int linhas = grade->model() ? grade->model()->rowCount() : 0;
    if (linhas == 0)
        return;
    linha = std::clamp(linha, 0, linhas - 1);
    grade->setCurrentIndex(grade->model()->index(linha, 0));
    grade->selectRow(linha);
}

} // namespace duduv::parametros
