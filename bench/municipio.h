#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QSqlDatabase;

namespace duduv::bench {

// The size of a synthetic municipality. Scale 1 is a large one: a million journal lines a
// year, some three thousand accounts, fifty thousand commitments and a hundred thousand
// revenue entries; scale 0.1 a tenth of each (a floor keeps every part present at tiny
// scales).
struct Escala {
    double fator = 1;
    qint64 linhasDiario = 0;
    int contas = 0;        // audit-court chart
    int contasReceita = 0; // revenue chart
    qint64 receitas = 0;   // revenue entries
    int fichas = 0;        // expense allocation sheets
    int empenhos = 0;
};
Escala escala(double fator);

// The installation built: the program folder (with VORN.INI), the database and the folder
// the remittances go to.
struct Municipio {
    QString programa;
    QString banco;
    QString remessas;
};

// Builds under `raiz` (emptied first) an installation laid out as the demo's
// (programa/VORN.INI, VORN_8/ARQ2023/VORN2023.FDB, VORN_8/TABDEF/, remessas/): the schema
// and the demo's data, and beside them the synthetic year at the scale: chart and journal,
// revenue chart, sheets, estimates, deductions and collections, expense sheets, changes,
// commitments, liquidations and payments. Loaded in large transactions with the schema's
// secondary indexes built after the load. Everything the demo has that the run's checks ask
// for (chart version, revenue organ and unit, resource links, monthly trial balance, closing
// entries, no revenue account of level 11) stays true. `relatar` hears each step. Raises
// Erro.
Municipio montarMunicipio(const QString& raiz, const Escala& e,
                          const std::function<void(const QString&)>& relatar = {});

// The secondary indexes of our schema (IX_...), which the accounting product's database may
// not have; and switching them off or on ("INACTIVE", "ACTIVE") on an open database.
QStringList indicesSecundarios(QSqlDatabase& banco);
void alternarIndices(QSqlDatabase& banco, const QStringList& indices, const QString& estado);

} // namespace duduv::bench
