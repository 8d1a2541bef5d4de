/*
 * Shows one statement's rows as a read-only grid model. consultar runs a statement into a new
 * Consulta and swaps it in inside a model reset, and atualizar runs the last statement again.
 * filtrar keeps a predicate that is applied again to every later result. valor maps a visible row
 * through linhaBruta to the stored row, so callers and the grid count rows the same way under a
 * filter, and data and headerData read the column list fixed at construction.
 */
#include "modeloconsulta.h"

#include "db/conexao.h"

namespace duduv::parametros {

ModeloConsulta::ModeloConsulta(TDM& dm, QList<Coluna> colunas, QObject* pai)
    : QAbstractTableModel(pai), m_dm(dm), m_colunas(std::move(colunas)), m_consulta(dm.nomeConexao()) {}

void ModeloConsulta::consultar(const QString& comando) {
    // The statement is opened apart from m_consulta, so if abrir throws, the rows shown stay as
    // they were and no reset has begun.
    Consulta nova(m_dm.nomeConexao());
    nova.abrir(comando);
    // The kept filter is applied again, so a new run shows the same subset as the last one.
    if (m_filtro)
        nova.filtrar(m_filtro);
    beginResetModel();
    m_consulta = std::move(nova);
    endResetModel();
}

void ModeloConsulta::atualizar() {
    // Before any statement has run there is no command to repeat, so nothing happens.
    if (m_consulta.aberta())
        consultar(m_consulta.comando());
}

void ModeloConsulta::filtrar(Consulta::Filtro filtro) {
    // The reset wraps the change because both the row count and the mapping from visible to stored
    // rows change.
    beginResetModel();
    m_filtro = std::move(filtro);
    if (m_filtro)
        m_consulta.filtrar(m_filtro);
    else
        m_consulta.removerFiltro();
    endResetModel();
}

QVariant ModeloConsulta::valor(int linha, QStringView campo) const {
    // A field the result lacks gives a negative index, and so an empty value.
    const int coluna = m_consulta.indice(campo);
    if (linha < 0 || linha >= rowCount() || coluna < 0)
        return {};
    // A grid's row is a visible row: under a filter it is not the stored row of that number.
    return m_consulta.valorNaLinha(m_consulta.linhaBruta(linha), coluna);
}

QString ModeloConsulta::texto(int linha, QStringView campo) const {
    return Consulta::textoDe(valor(linha, campo));
}

int ModeloConsulta::rowCount(const QModelIndex& pai) const {
    // Before the first statement the model has no rows.
    return pai.isValid() || !m_consulta.aberta() ? 0 : static_cast<int>(m_consulta.quantidade());
}

int ModeloConsulta::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant ModeloConsulta::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || indice.column() >= m_colunas.size())
        return {};
    const Coluna& c = m_colunas[indice.column()];
    if (papel == Qt::DisplayRole)
        return texto(indice.row(), c.campo);
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alinhamento);
    return {};
}

QVariant ModeloConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao < m_colunas.size())
        return m_colunas[secao].titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

} // namespace duduv::parametros
