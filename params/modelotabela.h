#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace duduv::parametros {

// A small list held in memory (the codes a picker offers, the audit court's accounts), as a
// read-only grid shows it: one QStringList per row, in the order of the titles.
class ModeloTabela : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloTabela(QStringList titulos = {}, QObject* pai = nullptr);

    void definir(QStringList titulos, QList<QStringList> linhas);
    const QStringList& linha(int i) const { return m_linhas[i]; }
    QString texto(int linha, int coluna) const;
    void definirTitulo(int coluna, const QString& titulo);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    QStringList m_titulos;
    QList<QStringList> m_linhas;
};

} // namespace duduv::parametros
