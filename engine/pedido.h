#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace duduv {

class TDM;

// What a person asks of a generation run: the window, the command-line tool and the tests
// all build this one value; the run derives everything else (exercise, period, the
// entity's position in the list it remembers).
// When a package (a zip of the remittance folder with its manifest) goes beside the folder.
enum class PedidoPacote { Nunca, SemImpeditivos, Sempre };

struct PedidoGeracao {
    QString referencia;  // "00" budget, "01".."06" bimesters, "07" and "08" closing
    qint64 entidade = 0; // 0: every entity together
    QString pasta;       // output base folder, as the person gave it
    PedidoPacote pacote = PedidoPacote::Nunca;
};

// The period of a reference: months, first and last day (dd/mm/yyyy) and progress steps.
// Reference "00" has no period of its own (only the steps). Raises Erro for a reference
// that does not exist.
struct Periodo {
    QString Mes1, Mes2, dtini, dtfim;
    int passos = 0;
};
Periodo periodoDaReferencia(const QString& bim, const QString& ano);
// The closing remittances "07" and "08": their period is the exercise's dates, not two months.
bool fechamento(QStringView bim);

// The entity list as the generation window shows it: "SELECT * FROM TABEMPRESA ORDER BY
// NOME ASC", each item the code with five digits, " - " and the name.
struct ItemEntidade {
    qint64 codigo;
    QString texto;
};
QList<ItemEntidade> listaEntidades(TDM& dm);
// The position of an entity in that list; -1 when it is not there (entity 0, say).
int posicaoDaEntidade(const QList<ItemEntidade>& lista, qint64 entidade);

// The choices a run remembers in "ZENTAPARAM.INI" of the data folder, section "PZENTA":
// the output folder ("CAMINHO") and the entity's position in the list ("UNIDADE").
struct Lembranca {
    QString pasta;
    std::optional<int> posicaoEntidade; // when "UNIDADE" holds a digit
};
Lembranca lerLembranca(const TDM& dm);
// Raises Erro, with the file named, when the data folder is missing or the file cannot be
// written; the file is then left as it was.
void gravarLembranca(const TDM& dm, const QString& pasta, int posicaoEntidade);

} // namespace duduv
