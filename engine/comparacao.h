#pragma once

#include "gerador.h"
#include "historico.h"
#include "relatorio.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace duduv {

// How one file differs between two runs. Records are matched by the file's key (its
// definition's `chave`); a file without a key matches whole records, so a change shows
// as one record removed and one added.
struct DiferencaDoArquivo {
    enum class Situacao { Igual, Alterado, Novo, Removido };
    struct Campo {
        QString elemento, antes, depois;
    };
    struct Alterado {
        QString chave;
        QList<Campo> campos;
    };

    QString arquivo;
    Situacao situacao = Situacao::Igual;
    qsizetype registrosAntes = 0, registrosDepois = 0;
    QStringList chave;                // the key's elements; empty: whole records
    QStringList incluidos, excluidos; // each record named by its key (or whole)
    QList<Alterado> alterados;
    QString defeito; // a file of either package that could not be read as XML
};

struct Comparacao {
    ExecucaoRegistrada anterior, atual;
    // The current run's files in its order, then those only the earlier run had.
    QList<DiferencaDoArquivo> arquivos;

    bool iguais() const;
    QJsonObject json() const;
    // A few lines per changed file, for the terminal.
    QString texto() const;
    // The report: a page with the summary, a group per changed file.
    Relatorio relatorio() const;
};

// The two runs' packages compared file by file, each file read from its package as a
// stream and kept as one text per record; the keys come from the schedule's definitions.
// Raises Erro in Portuguese when a package is missing or damaged.
Comparacao comparar(const ExecucaoRegistrada& anterior, const ExecucaoRegistrada& atual,
                    const Cronograma& cronograma);

} // namespace duduv
