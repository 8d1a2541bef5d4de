#pragma once

// A large municipality's revenue: a synthetic revenue chart, its sheets with estimates, the
// deductions of the city hall and a year of collections, shared by the revenue benchmark and
// the synthetic municipality.
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

namespace duduv::bench::receita {

using namespace Qt::StringLiterals;

// A revenue code of the chart's mask from the groups of its levels (1, 1, 1, 1, then six of
// two digits; the last two groups stay zero).
inline QString codigo(const QList<int>& g) {
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QString::number(i < g.size() ? g[i] : 0);
    for (int i = 4; i < 10; ++i)
        s += u'.' + QString::number(i < g.size() ? g[i] : 0).rightJustified(2, u'0');
    return s + u".00"_s;
}

struct Conta {
    QString codigo, origem;
    int nivel;
    bool analitica, local;
};

// Up to `quantas` accounts (about 3,400 at most): classes 1 and 2 down to level 4 (two,
// four, three and two children), three of level 5 under each, five synthetic of level 6
// under those, and under each of these three analytic accounts of level 7 (the first of them
// created by the municipality under its imported parent); every tenth branch goes on to
// level 10.
inline std::vector<Conta> plano(int quantas) {
    std::vector<Conta> contas;
    auto nova = [&](const QList<int>& g, bool analitica, bool local = false, const QString& origem = {}) {
        const QString c = codigo(g);
        contas.push_back({c, local ? origem : c, static_cast<int>(g.size()), analitica, local});
    };
    int ramos = 0;
    for (int a = 1; a <= 2; ++a) {
        nova({a}, false);
        for (int b = 1; b <= 4; ++b) {
            nova({a, b}, false);
            for (int c = 1; c <= 3; ++c) {
                nova({a, b, c}, false);
                for (int d = 1; d <= 2; ++d) {
                    nova({a, b, c, d}, false);
                    for (int e = 1; e <= 3; ++e) {
                        nova({a, b, c, d, e}, false);
                        for (int f = 1; f <= 5; ++f) {
                            if (static_cast<int>(contas.size()) >= quantas)
                                return contas;
                            const QList<int> p = {a, b, c, d, e, f};
                            nova(p, false);
                            nova(p + QList<int>{1}, true, true, codigo(p));
                            for (int h = 2; h <= 3; ++h)
                                nova(p + QList<int>{h}, true);
                            if (++ramos % 10 == 0) {
                                nova(p + QList<int>{4}, false);
                                nova(p + QList<int>{4, 1}, false);
                                nova(p + QList<int>{4, 1, 1}, false);
                                nova(p + QList<int>{4, 1, 1, 1}, true);
                            }
                        }
                    }
                }
            }
        }
    }
    return contas;
}

// Where the synthetic rows go in a database that already holds some: sheets and entries
// are numbered from `base` + 1, and the accounts already in the chart are kept as they are.
struct Destino {
    int base = 0;
    QSet<QString> existentes = {};
};

// The chart, one sheet of the city hall per analytic account and one of the chamber for
// every other one, each with an estimate, and twenty deduction sheets of the city hall, each
// deducting from one revenue sheet whose budget rows name the court's FUNDEB accounts (one
// of them with points). The sheets are listed in BENCH_FICHA by IDX from 0.
inline QString esquema(const std::vector<Conta>& contas, int* fichas, const Destino& d = {}) {
    QString s = u"CREATE TABLE BENCH_FICHA (IDX INTEGER NOT NULL PRIMARY KEY, FICHA INTEGER);\n"_s;
    auto conta = [&](const QString& codigo, int nivel, bool analitica, const QString& origem, bool local) {
        if (d.existentes.contains(codigo))
            return;
        s += u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES ('%1', 'RECEITA "
             u"%1', %2, '%3', 'S', '%4', '%5');\n"_s.arg(codigo)
                 .arg(nivel)
                 .arg(analitica ? u"A"_s : u"S"_s, origem, local ? u"N"_s : u"S"_s);
    };
    int ficha = 0;
    for (const Conta& c : contas) {
        conta(c.codigo, c.nivel, c.analitica, c.origem, c.local);
        if (!c.analitica || d.existentes.contains(c.codigo))
            continue;
        for (int entidade : {1, 2}) {
            if (entidade == 2 && ficha % 2)
                continue;
            ++ficha;
            s += u"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (%1, %2, '%3', 1, '001');\n"
                 u"INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (%1, %2, '%3', %4);\n"
                 u"INSERT INTO BENCH_FICHA (IDX, FICHA) VALUES (%5, %1);\n"_s.arg(d.base + ficha)
                     .arg(entidade)
                     .arg(c.codigo)
                     .arg(10000 + 37 * ficha)
                     .arg(ficha - 1);
        }
    }
    const QString deducao = u"9510.00.00.00.00.00.00.00"_s;
    conta(deducao, 5, true, deducao, false);
    for (int i = 1; i <= 20; ++i) {
        const int deduzida = d.base + 2 * i; // a sheet of the city hall
        s += u"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (%1, 1, "
             u"'9510.00.00.00.00.00.00.00', 1, '031');\n"
             u"INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, FICHA, VALOR, COD_TCE) VALUES ('R%2', "
             u"'9510.00.00.00.00.00.00.00', %2, -%3, '%4');\n"_s.arg(d.base + 90000 + i)
                 .arg(deduzida)
                 .arg(2000 + i)
                 .arg(i % 2 ? u"9171721010200000"_s : u"9171.72.20.10.10.00.00.00"_s);
    }
    *fichas = ficha;
    return s + u"COMMIT;"_s;
}

// The year's collections, written by the database: entries on random sheets and days of
// `ano`, one in twenty a deduction on a '95' sheet; a change of estimate every fifty entries.
inline QString arrecadacao(qint64 lancamentos, int fichas, int ano = 2018, int base = 0) {
    return uR"(EXECUTE BLOCK AS
  DECLARE X BIGINT = 20231231;
  DECLARE N INTEGER = 0;
  DECLARE R INTEGER;
  DECLARE F INTEGER;
  DECLARE DIA DATE;
BEGIN
  WHILE (N < %1) DO
  BEGIN
    N = N + 1;
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    DIA = DATEADD(MOD(R, 365) DAY TO DATE '%3-01-01');
    SELECT FICHA FROM BENCH_FICHA WHERE IDX = MOD(:X / 256, %2) INTO F;
    IF (MOD(R, 20) = 0) THEN
      INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC, FICHADEDUZ)
      VALUES (%4 + :N, %4 + 90001 + MOD(:R / 20, 20), :DIA, -(MOD(:R, 5000) + 1) * 1.37, %4 + :N,
              %4 + 2 * MOD(:R / 20, 20) + 2);
    ELSE
      INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC) VALUES (%4 + :N, :F, :DIA, (MOD(:R, 20000) + 1) * 3.17, %4 + :N);
    IF (MOD(N, 50) = 0) THEN
      INSERT INTO RECALP (FICHA, VALOR, DTLAN) VALUES (:F, MOD(:R, 3000) * 2.5, :DIA);
  END
END)"_s.arg(lancamentos)
        .arg(fichas)
        .arg(ano)
        .arg(base);
}

} // namespace duduv::bench::receita
