#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace duduv {

class TdmGerador;
struct Etapa;
using Cronograma = std::vector<Etapa>;

// One fault the self-check found in a remittance folder.
struct Achado {
    QString arquivo; // "Empenho.xml"
    qint64 linha = 0; // line of the fault; 0 when it concerns the whole file
    QString problema;
    QString correcao;
};

// What the self-check was asked: the folder of one remittance and, for the checks across
// files, the folders of the earlier bimesters of the same exercise and entity (the history
// of runs gives them; the first folder given for a bimester is the one read).
struct PedidoVerificacao {
    QString pasta;
    QString referencia; // "03"; empty: read from the folder's InfoRemessa.xml or its name
    QStringList anteriores;
};

// The verdict on one folder.
struct Autoverificacao {
    QString pasta;
    bool remessa = false;       // at least one file of the schedule is there
    QString referencia;         // as given or read; empty when unknown
    QString exercicio;          // from InfoRemessa.xml or the folder's name
    QStringList verificados;    // files checked, in schedule order
    QList<Achado> achados;      // every fault, file by file
    QStringList naoVerificado;  // checks that could not run, each with why

    bool limpa() const { return remessa && achados.isEmpty(); }
    // One sentence for the person: the folder passed, or how many faults in how many files.
    QString veredito() const;
};

// Checks every file of the schedule found in the folder (and names the files the reference
// expects that are missing) against the file definitions the generators write with: the
// declaration, CR LF, the root, the record element, the elements in layout order, each
// value's width and kind; then the references and sums across the execution files. Reads
// each file as a stream, whatever its size.
Autoverificacao verificarRemessa(const Cronograma& cronograma, const PedidoVerificacao& pedido);

// The findings as entries of the run's validation log (indicative, one per finding, under
// the file's name).
void registrarNoLog(TdmGerador& g, const Autoverificacao& v);

// The remittance folders beside `pasta` (BIMnnAAAA, ORC_INICIAL), itself left out: where
// the earlier bimesters are when every run goes to the same output folder.
QStringList remessasVizinhas(const QString& pasta);

// The text of a finding as the log and the terminal show it.
QString textoDoAchado(const Achado& a);

} // namespace duduv
