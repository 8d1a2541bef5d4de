#pragma once

#include "db/consulta.h"

#include <QAbstractTableModel>
#include <QList>

namespace duduv {
class TDM;
}

namespace duduv::parametros {

// The rows of one statement as a grid shows them: read-only columns with titles, the
// values as the accounting product shows them (Consulta::texto). A parameter window's data
// module runs its statement again after every save.
class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Coluna {
        QString campo;
        QString titulo;
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    };

    ModeloConsulta(TDM& dm, QList<Coluna> colunas, QObject* pai = nullptr);

    // Runs the statement and shows its rows; raises ErroBanco when it is refused (the rows
    // shown stay as they were).
    void consultar(const QString& comando);
    // The last statement again.
    void atualizar();
    // Shows only the rows the predicate keeps, also after the statement runs again; an
    // empty one shows every row.
    void filtrar(Consulta::Filtro filtro);

    const Consulta& consulta() const { return m_consulta; }
    // A column's value of a row; also columns the grid does not show.
    QVariant valor(int linha, QStringView campo) const;
    QString texto(int linha, QStringView campo) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    TDM& m_dm;
    QList<Coluna> m_colunas;
    Consulta m_consulta;
    Consulta::Filtro m_filtro;
};

} // namespace duduv::parametros
