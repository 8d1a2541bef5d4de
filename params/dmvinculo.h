#pragma once

#include "modeloconsulta.h"

#include <QVariantMap>
#include <array>
#include <optional>

namespace duduv {
class TDM;
}

namespace duduv::parametros {

// The exercise year of the installation (CADCLI.MEXER).
QString exercicioDoBanco(TDM& dm);

// The mapping of the accounting product's resource codes to the audit court's links: the
// codes in use and the links of the exercise to choose from. Each window that maps creates
// its own.
class TdmVinculo {
public:
    explicit TdmVinculo(TDM& dm);

    ModeloConsulta CdsVinculoCod; // codes some allocation or bank account uses
    ModeloConsulta CdsVinculo;    // the catalogue, only the exercise's links shown

    void iniciaFormVinculo();
    void iniciaFormVinculoLista();
    const QString& exercicio() const { return m_exercicio; }

    // The code being classified, as the link list's footer shows it.
    QString rotuloDoCodigo(int linhaCodigo) const;
    // A breakdown "XXX" marks a link to be broken down before use.
    static bool desdobroPendente(const QString& desdobro);
    // Makes the link of catalogue row `linhaVinculo` the one of code row `linhaCodigo`,
    // writing VINCULO_TCE of that code alone, in a transaction of its own; false, writing
    // nothing, for a link still to be broken down. Raises ErroBanco when refused. Either
    // way the codes are read again, so the grid shows what is stored.
    bool gravaDados(int linhaCodigo, int linhaVinculo);

private:
    TDM& m_dm;
    QString m_exercicio;
};

// An account column of a link, the chart range it takes accounts from.
struct ContaDoVinculo {
    QString campo;
    QString prefixo;
    QString titulo; // grid column
    QString rotulo; // edit label
};
const std::array<ContaDoVinculo, 5>& contasDoVinculo();

// The audit court's link catalogue of every exercise, edited by the catalogue window.
class TdmCadVinculo {
public:
    explicit TdmCadVinculo(TDM& dm);

    ModeloConsulta lista;

    void abrir();
    // The fields of a row (null values as empty texts).
    QVariantMap registro(int linha) const;
    // The row of a link's key (ANO, GRUPO, SUBGRUPO, DESDOBRO of `chave`); -1 when absent.
    int linhaDe(const QVariantMap& chave) const;

    // Writes inside the caller's transaction; raise ErroBanco. VINCULO_TCE is the
    // database's. A link of the audit court ("S") has only its sphere, purpose and
    // accounts written.
    void inserir(const QVariantMap& r);
    void alterar(const QVariantMap& original, const QVariantMap& r);
    void excluir(const QVariantMap& r);

    // The registered subgroup of a pair.
    std::optional<QVariantMap> subGrupo(const QString& grupo, const QString& subgrupo) const;

    // Fills each link's account columns with the first account (lowest code) of the
    // column's range that names the link in FUNCAO; with `sobrescrever` also columns
    // already filled (cleared when nothing matches). One transaction: every row or none.
    // Returns the rows changed; raises ErroBanco.
    int classificarContas(bool sobrescrever);

private:
    TDM& m_dm;
};

// Subgroups and groups of links.
class TdmSubGrupo {
public:
    explicit TdmSubGrupo(TDM& dm);

    ModeloConsulta lista;
    ModeloConsulta grupos;

    void abrir();
    void abrirGrupos();
    QVariantMap registro(int linha) const;
    int linhaDe(const QString& grupo, const QString& subgrupo) const;
    std::optional<QVariantMap> grupo(const QString& codigo) const;

    void inserir(const QVariantMap& r);
    void alterar(const QVariantMap& original, const QVariantMap& r);
    void excluir(const QVariantMap& r);

private:
    TDM& m_dm;
};

} // namespace duduv::parametros
