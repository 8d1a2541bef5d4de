/*
 * Fills each cell with the highlight colour when selected or focused, otherwise by row parity,
 * then draws only the icon if the cell has one, or else the text through Qt's delegate in black on
 * that fill.
 */
#include "grade.h"

#include "estilo.h"

#include <QIcon>
#include <QPainter>

namespace duduv {

void DelegadoGrade::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const {
    const bool destaque = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // Row index 0 takes kLinhaImpar.
    const QColor fundo =
        destaque ? estilo::kDestaque : (indice.row() % 2 == 0 ? estilo::kLinhaImpar : estilo::kLinhaPar);
    pintor->fillRect(opcao.rect, fundo);
    const QVariant icone = indice.data(Qt::DecorationRole);
    if (icone.canConvert<QIcon>() && !icone.value<QIcon>().isNull()) {
        // The icon side is the cell height minus 2, clamped to 8..16: height 20 gives 16, height 6
        // gives 8.
        const int lado = std::max(8, std::min(16, opcao.rect.height() - 2));
        icone.value<QIcon>().paint(pintor, QRect(opcao.rect.x() + 5, opcao.rect.y() + 1, lado, lado));
        return;
    }
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    o.palette.setColor(QPalette::Text, Qt::black);
    o.palette.setColor(QPalette::HighlightedText, Qt::black);
    o.backgroundBrush = fundo;
    // Without this, the base delegate would paint its own selection highlight over the chosen
    // fill.
    o.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(pintor, o, indice);
}

} // namespace duduv
