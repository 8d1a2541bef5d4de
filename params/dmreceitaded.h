#pragma once

#include "modeloconsulta.h"
#include "modelotabela.h"

#include <QSet>

namespace duduv {
class TDM;
}

namespace duduv::parametros {

// The deduction revenues and the audit court's deduction accounts ("917" of the shared
// revenue table) they are related to.
class TdmReceitaDed {
public:
    static const QString kArquivo; // "ZENTA_RECEITAS_2013.XML"

    explicit TdmReceitaDed(TDM& dm);

    // The revenues, and the analytic "917" accounts that tell a stored relation is still
    // valid. Raises Erro naming the file and its folder when the shared table is missing or
    // unreadable.
    void iniciaFormRec();
    // Every "917" account, synthetic ones included, for the pick list.
    void iniciaFormRecLista();
    // False for a synthetic account (it cannot be related).
    bool confereLista(int linhaLista) const;
    // COD_TCE of every row with the revenue's CODRE and CODRE_REF (all its allocations) set
    // to the account of the list row; the revenues are read again. Raises ErroBanco.
    void gravaDados(int linhaRec, int linhaLista);

    // A stored code that is empty or no longer an analytic "917" account (its digits).
    bool codigoInvalido(const QString& codTce) const;
    QString pastaTabela() const;

    ModeloConsulta CdsRec;
    ModeloTabela CdsLista;

private:
    QList<QStringList> contas917() const;

    TDM& m_dm;
    QSet<QString> m_analiticas; // cdsListaRec
};

} // namespace duduv::parametros
