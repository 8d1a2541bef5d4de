#pragma once

#include "db/decimal.h"
#include "engine/gerador.h"

#include <QHash>
#include <array>
#include <optional>
#include <vector>

// What the revenue collection and the revenue balance share: the reported accounts of every
// level, amounts read once and rolled up to each level's prefix, and the court's deduction
// accounts with the deduction sheets they match.
namespace duduv::geradores::somasreceita {

constexpr int kNiveis = 10;

// The characters of a code that the accounts of a level (1 to 10) share, and the zeros that
// complete them: the level's account is the prefix followed by the mask, 25 characters.
int prefixoDoNivel(int nivel);
QString mascaraDoNivel(int nivel);

// Codes beginning with 9000 or 95 are left out of the collection and the balance.
QString sem9000e95(const QString& coluna);

// A code as the database compares it: trailing blanks do not count.
QString semBrancosFinais(QStringView codigo);

// A reported account: one row of the level statements, without its sums.
struct Conta {
    int nivel = 0;
    QString codigo;                 // A.CODRE
    std::optional<QString> efetivo; // the code it is reported under; none when the CASE gives NULL
    bool origemSintetica = false;   // its origin is a synthetic account of the chart
    QString referencia;             // the code whose first digits give the ledger account

    // The level's account of the effective code (CODCONTARECEITA).
    std::optional<QString> codigoDoNivel() const;
    // The level's account of the account's own code (the resource lookup's).
    QString proprioCodigoDoNivel() const;
    QString contaContabil() const;  // "62131010000000000" for a 9 account, "62120000000000000" otherwise
    QString caracteristica() const; // "105" for a 917 account, "000" otherwise
};

// The accounts of levels 1 to 10 that the files report. Raises ErroBanco.
std::vector<Conta> contasReportadas(TDM& dm, QStringList* comandos = nullptr);

// Amounts of revenue codes (a code and its origin code) rolled up to the prefix of every
// level, so that an account's sums are looked up instead of summed per account.
template <std::size_t N>
class SomasPorPrefixo {
public:
    using Valores = std::array<Decimal, N>;

    void somar(const QString& codigo, const std::optional<QString>& origem, const Valores& valores) {
        for (int n = 1; n <= kNiveis; ++n) {
            const int p = prefixoDoNivel(n);
            acumular(m_porCodigo[n - 1][semBrancosFinais(QStringView(codigo).left(p))], valores);
            if (origem)
                acumular(m_porOrigem[n - 1][semBrancosFinais(QStringView(*origem).left(p))], valores);
        }
    }

    // An account's sums: of the codes that share its own prefix when its origin is synthetic,
    // otherwise of the codes whose origin shares the prefix of its effective code.
    Valores daConta(const Conta& c) const {
        const int p = prefixoDoNivel(c.nivel);
        if (c.origemSintetica)
            return m_porCodigo[c.nivel - 1].value(semBrancosFinais(QStringView(c.codigo).left(p)));
        if (!c.efetivo)
            return {};
        return m_porOrigem[c.nivel - 1].value(semBrancosFinais(QStringView(*c.efetivo).left(p)));
    }

private:
    static void acumular(Valores& total, const Valores& v) {
        for (std::size_t i = 0; i < N; ++i)
            total[i] += v[i];
    }
    std::array<QHash<QString, Valores>, kNiveis> m_porCodigo, m_porOrigem;
};

// The revenue sheets (of the entity, or of every entity when `entidade` is empty) with the
// code and origin of their account, the excluded codes left out: FICHA -> (code, origin).
struct CodigoDaFicha {
    QString codigo;
    std::optional<QString> origem;
};
QHash<qint64, CodigoDaFicha> codigosDasFichas(TDM& dm, const QString& entidade, QStringList* comandos = nullptr);

// One account of the deduction list that the revenue register wrote in this run, with the
// number of digits of its code that the deduction codes must begin with.
struct Deducao {
    QString codigo, descricao, tipo, nivel;
    int digitos = 16;
};
// The digits of a list level: "01" 1, "02" 2, "03" 3, "04" 4, "05" 6, "06" 8, "07" 10,
// "08" 12, "09" 14, "10" 16; none for any other text.
std::optional<int> digitosDoNivel(QStringView nivel);
// The list in the file's order, or ordered by code. A level outside "01" to "10" keeps the
// digits of the row before; before any row has set them, the whole 16 digits (none would
// match every deduction). Raises Erro naming the file when it cannot be read.
std::vector<Deducao> listaDeDeducoes(TdmGerador& g, bool porCodigo);

// The deduction sheets with the court's codes (points removed) of their budget rows. An
// entry or change of a sheet counts once when any of its rows matches a prefix.
class FichasDeDeducao {
public:
    void carregar(TDM& dm, QStringList* comandos = nullptr);
    bool corresponde(qint64 ficha, QStringView prefixo) const;
    QList<qint64> fichas() const { return m_codigos.keys(); }

private:
    QHash<qint64, QStringList> m_codigos;
};

// The court's resource code of a deduction account: the link of the lowest sheet of the
// entity that holds the referred revenue of a deduction whose code (points removed) begins
// with the account's code; "001000000" when there is none or it is blank.
class RecursosDasDeducoes {
public:
    void carregar(TDM& dm, const QString& entidade, QStringList* comandos = nullptr);
    QString recurso(const QString& codigo) const;

private:
    struct Item {
        QString codigo, vinculo;
    };
    std::vector<Item> m_itens; // by sheet
};

inline const QString kRecursoPadrao = QStringLiteral("001000000");
inline const QString kContaDeducao = QStringLiteral("62131010000000000");

// An amount as the layout's "V" kind reads it.
QString valor(const Decimal& d);
// The cents of a sum as NUMERIC(14,2) gives them (half away from zero).
Decimal emCentavos(const Decimal& d);
// The cents of a sum of DOUBLE PRECISION amounts (RECEIT.VAREC) as the database's cast to
// NUMERIC(14,2) gives them from the double it holds: 8.575, held as 8.57499..., gives 8.57,
// while 1.005, held as 1.00499..., gives 1.01.
Decimal doubleEmCentavos(const Decimal& d);

} // namespace duduv::geradores::somasreceita
