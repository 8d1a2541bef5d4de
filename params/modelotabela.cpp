/*
 * Holds titles and rows of strings in memory and offers them as a flat read-only table. definir
 * replaces both inside one model reset, definirTitulo renames one header in place, and texto is
 * the bounds-checked read that data uses.
 */
#include "modelotabela.h"

namespace duduv::parametros {

ModeloTabela::ModeloTabela(QStringList titulos, QObject* pai)
    : QAbstractTableModel(pai), m_titulos(std::move(titulos)) {}

void ModeloTabela::definir(QStringList titulos, QList<QStringList> linhas) {
    // Titles and rows are swapped within one reset, so an attached view never sees the column
    // count and the rows disagree.
    beginResetModel();
    m_titulos = std::move(titulos);
    m_linhas = std::move(linhas);
    endResetModel();
}

void ModeloTabela::definirTitulo(int coluna, const QString& titulo) {
    // A column outside the titles is ignored, and the title list never grows here.
    if (coluna < 0 || coluna >= m_titulos.size())
        return;
    m_titulos[coluna] = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

QString ModeloTabela::texto(int linha, int coluna) const {
    // A row may be shorter than the titles: with 3 titles, a row of 2 strings shows column 2
    // blank.
    if (linha < 0 || linha >= m_linhas.size() || coluna < 0 || coluna >= m_linhas[linha].size())
        return {};
    return m_linhas[linha][coluna];
}

int ModeloTabela::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloTabela::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(m_titulos.size());
}

QVariant ModeloTabela::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || papel != Qt::DisplayRole)
        return {};
    return texto(indice.row(), indice.column());
}

QVariant ModeloTabela::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao < m_titulos.size())
        return m_titulos[secao];
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

} // namespace duduv::parametros
