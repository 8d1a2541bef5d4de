#pragma once

#include "db/decimal.h"
#include "modeloconsulta.h"

#include <QHash>

namespace duduv {
class TDM;
}

namespace duduv::parametros {

// The fields of the account search, as typed or chosen.
struct PesquisaConta {
    QString sistema;   // accounting system (GRUPO)
    QString descricao; // terms separated by ";"
    QString codigo;    // the code's digits
    QString detalhe;   // current-account detail (ESPECIFIC)
};

// The audit court's chart with each account's balance (debits less credits of its journal
// lines), looked up by code.
class ModeloPlano : public ModeloConsulta {
    Q_OBJECT

public:
    explicit ModeloPlano(TDM& dm, QObject* pai = nullptr);

    void definirSaldos(QHash<QString, Decimal> saldos);
    // nullopt for an account without journal lines.
    std::optional<Decimal> saldo(int linha) const;
    bool sintetica(int linha) const { return texto(linha, u"TIPO").trimmed() == QStringLiteral("S"); }

    QVariant data(const QModelIndex& indice, int papel) const override;

private:
    QHash<QString, Decimal> m_saldos;
};

// The first character of a typed text that the database's code page cannot hold; empty
// when every one fits (the database refuses a statement that carries one).
QString foraDoBanco(const QString& texto);

// Money as the grid shows it: "-1.234,56".
QString textoMonetario(const Decimal& valor);

// The data of the chart-of-accounts search: the accounts (Query1), their balances (QSALDO)
// and the lists of systems and details.
class TdmLocalizaPCASP {
public:
    explicit TdmLocalizaPCASP(TDM& dm);

    ModeloPlano Query1;

    static QString colunas();
    // The statement of a search; every typed value through the quoting helper.
    static QString comandoDaPesquisa(const PesquisaConta& p);

    // Every account, by code.
    void abrirTudo();
    void procurar(const PesquisaConta& p);

    // The balances of one entity (its number's digits) or of all (empty). Raises Erro when
    // the text is not a number.
    void CALCULA_SALDOS(const QString& entidade);
    // Whether an entity of that number exists.
    bool entidadeExiste(const QString& numero) const;

    QStringList sistemas() const;
    QStringList detalhes() const;

    // A caller's range: only accounts whose code begins so, also over new searches, until
    // the user-created filter replaces it or is cleared.
    void definirFaixa(const QString& prefixo);
    // Only the accounts the user created (ticked), or no filter at all (cleared).
    void filtrarUsuario(bool somenteDoUsuario);

private:
    TDM& m_dm;
};

// The entities with allocations, for the entity search.
class TdmPesquisaEmpresa {
public:
    explicit TdmPesquisaEmpresa(TDM& dm);

    ModeloConsulta cdsLocEmpresa;
    void abrir();
};

} // namespace duduv::parametros
