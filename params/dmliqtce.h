#pragma once

#include "db/consulta.h"

#include <QAbstractTableModel>
#include <functional>

namespace duduv {
class TDM;
class ErroBanco;
} // namespace duduv

namespace duduv::parametros {

// The search fields of the liquidation-number window, as typed: the masks' texts as shown
// (an unfilled position is "_" or a blank and matches any character).
struct FiltroLiquidacoes {
    QString referencia; // "05 - Maio", or empty
    QString empenho;
    QString local;
    QString funcional;
    QString categoria;
};

// The conditions of the search fields over the loaded rows, in the window's order: local,
// functional and economic classification begin with what was typed, month of the
// commitment, commitment number begins with the text. Empty when no field is filled.
Consulta::Filtro filtroLiquidacoes(const FiltroLiquidacoes& campos);

// Every commitment sub-record with its commitment and allocation, as the grid of the
// liquidation-number window shows it. "Liquidacao TCE" and "Liquidação VORN" are edited in
// place; a changed cell is saved at once, writing only that sub-record's changed columns.
class TdmLiqTCE : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Coluna { kNumLiqTce, kEmpenho, kParcela, kNumLiq, kTipo, kData, kEmpresa, kLocal, kFuncional,
                  kCategoria, kFicha, kValorParcela, kValorEmpenho, kColunas };

    explicit TdmLiqTCE(TDM& dm, QObject* pai = nullptr);

    void carregar();
    void filtrar(const FiltroLiquidacoes& campos);

    // A column's value of a grid row (also columns not shown: PRODU, PKEMP, MES_EMP...),
    // with the saved or still pending edits.
    QVariant valor(int linha, QStringView campo) const;
    QString texto(int linha, QStringView campo) const;
    bool pendente(int linha) const;

    // Why a typed value cannot be stored in the column; empty when it can.
    static QString problemaDe(int coluna, const QString& texto);

    // Called when the database refuses a save: the row keeps the typed values.
    std::function<void(const ErroBanco&)> aoRecusar;
    // Called when a value that cannot be stored is given.
    std::function<void(const QString&)> aoInvalido;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    void sort(int coluna, Qt::SortOrder ordem) override;

private:
    using Alteracoes = QHash<QString, QVariant>;
    QVariant valorBruto(qsizetype linha, const QString& campo) const;
    void refazerLinhas();
    void ordenar();
    bool gravar(qsizetype linha);

    TDM& m_dm;
    Consulta m_dados;
    std::vector<qsizetype> m_linhas; // stored rows in the grid's order
    QHash<qsizetype, Alteracoes> m_gravados;
    QHash<qsizetype, Alteracoes> m_pendentes;
    int m_colunaOrdem = -1;
    Qt::SortOrder m_ordem = Qt::AscendingOrder;
};

} // namespace duduv::parametros
