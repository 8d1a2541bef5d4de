#pragma once

#include <QStyledItemDelegate>

namespace duduv {

// Grid cells of every window: row colours by record-number parity, the highlight colour
// for the selected row, and a cell's icon drawn 5 pixels from the left and 1 from the top.
class DelegadoGrade : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
};

} // namespace duduv
