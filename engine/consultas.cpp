// Shared lookups and data corrections of the generation module.
#include "db/sqlvalor.h"
#include "gerador.h"
#include "valores.h"

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// A digit group of an account code, taken by position.
struct Grupo {
    int inicio; // 1-based position
    int tamanho;
};

// The level is the number of the last non-zero group; a group beyond the end of a
// shorter code is empty, which counts as non-zero.
QString nivel(QStringView codigo, const std::vector<Grupo>& grupos) {
    // A group is zero only when it reads exactly "0" or "00". A group starting past the end is
    // empty and so counts as non-zero, as is a group cut short by the end of the code.
    auto zero = [&](const Grupo& g) {
        const qsizetype i = g.inicio - 1;
        const QStringView v = i < codigo.size() ? codigo.sliced(i).left(g.tamanho) : QStringView();
        return v == (g.tamanho == 1 ? u"0" : u"00");
    };
    const int n = static_cast<int>(grupos.size());
    // The level is the first group that is non-zero with every later group zero. For the revenue
    // code "11120" followed by zeros, groups read 1, 1, 1, 2, then 00 throughout, so k=3 gives
    // "04". Positions not covered by any group are not looked at. An all-zero code yields an empty
    // string.
    for (int k = 0; k < n; ++k) {
        if (zero(grupos[k]))
            continue;
        bool restoZero = true;
        for (int j = k + 1; j < n && restoZero; ++j)
            restoZero = zero(grupos[j]);
        if (restoZero)
            return QString::number(k + 1).rightJustified(2, u'0');
    }
    return {};
}

// Each pair is a 1-based start and a length.
const std::vector<Grupo> kGruposReceita = {{1, 1}, {2, 1},  {3, 1},  {4, 1},  {6, 2},
                                           {9, 2}, {12, 2}, {15, 2}, {18, 2}, {21, 2}};
const std::vector<Grupo> kGruposDespesa = {{1, 1},  {3, 1},  {5, 2},  {8, 2}, {11, 2},
                                           {14, 2}, {17, 2}, {20, 2}, {23, 2}};
// Prefix length, by level, that the accounts below a revenue account share.
const int kPrefixoReceita[] = {1, 2, 3, 4, 8, 11, 14, 17, 20, 23};

} // namespace

// Revenue codes are cut to 22 characters first, the width the cache and the lookups below use.
QString TdmGerador::NIVEL_RECEITA(QStringView codigo) {
    return nivel(codigo.left(22), kGruposReceita);
}

QString TdmGerador::NIVEL_REUBRICA_DESPESA(QStringView codigo) {
    return nivel(codigo, kGruposDespesa);
}

// Fills the revenue cache from RECTAB; the query already cuts codes to 22 characters.
void TdmGerador::carregarReceitas() {
    Consulta q =
        m_dm.consultar(u"SELECT  SUBSTRING(CODRE FROM 1 FOR 22) AS CODRE, NOMRE, TIPO\r\nFROM  RECTAB"_s);
    m_cdsREC.clear();
    for (; !q.fim(); q.proximo()) {
        // As the cached record set holds them: code 25, name 60, type 1 characters.
        const QString codigo = q.texto(u"CODRE").left(25);
        // For duplicate codes, the first row returned is kept.
        if (!m_cdsREC.contains(codigo))
            m_cdsREC.insert(codigo, {q.texto(u"NOMRE").left(60), q.texto(u"TIPO").left(1)});
    }
}

QString TdmGerador::RETORNA_NOME_RECEITA(QStringView codigo) {
    // The cache loads on first use; if RECTAB is empty, it is queried again on every call.
    if (m_cdsREC.isEmpty())
        carregarReceitas();
    const auto it = m_cdsREC.constFind(codigo.left(22).toString());
    // An unknown code returns the literal text NÃO ENCONTRADO, not an empty string.
    if (it == m_cdsREC.cend())
        return u"NÃO ENCONTRADO"_s;
    return Ret(u"S", it->nome, 255);
}

QString TdmGerador::RETORNA_TIPO_RECEITA(QStringView codigo) {
    if (m_cdsREC.isEmpty())
        carregarReceitas();
    const auto it = m_cdsREC.constFind(codigo.left(22).toString());
    // An unknown code is treated as type "S".
    return it == m_cdsREC.cend() ? u"S"_s : it->tipo;
}

// True when cdsVer holds an analytic row (TIPO "A") whose code starts with the account's prefix
// for its level; level 4, for example, compares the first 4 characters.
bool TdmGerador::SINTETICA_COM_FILHOS(QStringView codigo, QStringView nivelTexto) {
    const int n = nivelTexto.trimmed().toInt();
    if (n < 1 || n > 10)
        return false; // only levels 1 to 10 have accounts below
    const QString prefixo = codigo.left(kPrefixoReceita[n - 1]).toString();
    // This replaces any earlier filter on cdsVer, and the filter stays set after the call returns.
    cdsVer.filtrar([prefixo](const LinhaCds& l) {
        return l.texto(u"CODRE").startsWith(prefixo) && l.texto(u"TIPO") == u"A"_s;
    });
    return cdsVer.visiveis() > 0;
}

namespace {

// Both diary cross-checks: the two totals to the cent, and the warning when they differ.
bool conferir(TDM& dm, Interlocutor& pessoa, const QString& sqlModulo, const QString& sqlDiario,
              const QString& cabecalho, int tracos) {
    // Each query's TOTAL is rounded to cents before comparing, so sub-cent differences are not
    // reported.
    const Decimal modulo = dm.consultar(sqlModulo).decimal(u"TOTAL").arredondado(2);
    const Decimal diario = dm.consultar(sqlDiario).decimal(u"TOTAL").arredondado(2);
    if (modulo == diario)
        return true;
    // The warning lists both totals on lines separated by "\r", closed by a rule of the given
    // number of dashes.
    pessoa.mostrar({u"Aviso"_s, Icone::Aviso,
                    cabecalho + u"MÓDULO CONTAS           = "_s + formatarMoeda(modulo) + u"\r"_s +
                        u"MÓDULO DIÁRIO-SICAP = "_s + formatarMoeda(diario) + u"\r"_s +
                        QString(tracos, u'-')});
    return false;
}

} // namespace

// Compares revenue entered in the module for the period and entity with diary credits minus debits
// on accounts 6212 and 6213, excluding IE 32, 33 and 34.
bool TdmGerador::CONFERE_RECEITA_DIARIO(QDate inicio, QDate fim) {
    const QString e = sql::texto(ctx.Entidade);
    return conferir(
        m_dm, m_pessoa,
        u"SELECT CAST(SUM(VAREC) AS NUMERIC(14,2)) TOTAL FROM RECEIT INNER JOIN RECDIS ON "
        u"RECDIS.FICHA=RECEIT.FICHA "
        u"WHERE RECEIT.DTLAN>="_s +
            sql::data(inicio) + u" AND RECEIT.DTLAN"_s + sql::ateODia(fim) +
            u" AND EXTRA='N' AND RECDIS.EMPRESA = "_s + e,
        u"SELECT CAST(SUM(CREDI)-SUM(DEBIT) AS NUMERIC(14,2)) TOTAL FROM CONDIA_TCE WHERE DATAE>="_s +
            sql::data(inicio) + u" AND DATAE"_s + sql::ateODia(fim) +
            u" AND ((BALCO LIKE '6212%') OR (BALCO LIKE '6213%'))AND IE NOT IN ('32','33','34') AND UG = "_s +
            e,
        u"Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\rEfetue "
        u"novamente no diário "
        u"razão os lançamentos de rotina do periodo! \r\r----------------TOTAL ORÇAMENTÁRIO DE "
        u"RECEITAS---------------\r"_s,
        61);
}

// Compares expense commitments of types OR, GL, ES and AD for the period with diary debits minus
// credits on accounts starting 52292, with the same IE exclusions.
bool TdmGerador::CONFERE_DESPESA_DIARIO(QDate inicio, QDate fim) {
    const QString e = sql::texto(ctx.Entidade);
    return conferir(
        m_dm, m_pessoa,
        u"SELECT SUM(DESPES.VADEM)TOTAL FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE DESPES.DATAE>="_s +
            sql::data(inicio) + u" AND DESPES.DATAE"_s + sql::ateODia(fim) + u" AND EXTRA='N' "_s +
            u" AND TPEM IN ('OR','GL','ES','AD')  AND VADEM>0 AND DESDIS.EMPRESA = "_s + e,
        u"SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE WHERE DATAE>="_s + sql::data(inicio) +
            u" AND DATAE"_s + sql::ateODia(fim) +
            u" AND BALCO LIKE '52292%' AND IE NOT IN ('32','33','34') AND UG = "_s + e,
        u"Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. "
        u"\rEfetue "
        u"novamente no diário razão os lançamentos de rotina do periodo!\r\r-------------TOTAL ORÇAMENTÁRIO "
        u"DE DESPESAS "
        u"EMPENHADAS-----------\r"_s,
        65);
}

// Nothing is done without an entity, or when the entity has no TABEMPRESA row.
void TdmGerador::TRAVA_DIARIO(QDate data) {
    if (ctx.Entidade.isEmpty())
        return;
    const QString e = sql::inteiro(ctx.Entidade);
    const Consulta entidade = m_dm.consultar(u"SELECT * FROM TABEMPRESA WHERE EMPRESA = "_s + e);
    if (entidade.vazia())
        return;
    const QDate atual = entidade.data(u"TRAVADIARIO");
    if (atual.isValid() && atual > data)
        return; // a later lock is never moved back
    // The lock is set when none is stored or the stored one is not later than the given date.
    m_dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?"_s, {data, e.toLongLong()});
}

// Clears the entity's diary lock, replaces one BALCO value with another in three tables, then puts
// the remembered lock back. The lock is restored on success and on failure, and any exception is
// rethrown.
void TdmGerador::ACERTA_ERRO() {
    QDate lembrada;
    QString e;
    if (!ctx.Entidade.isEmpty()) {
        e = sql::inteiro(ctx.Entidade);
        const Consulta entidade = m_dm.consultar(u"SELECT * FROM TABEMPRESA WHERE EMPRESA = "_s + e);
        if (!entidade.vazia() && entidade.data(u"TRAVADIARIO").isValid()) {
            lembrada = entidade.data(u"TRAVADIARIO");
            m_dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = ?"_s, {e.toLongLong()});
        }
    }
    // Only a lock that was actually cleared is written back.
    auto restaurar = [&] {
        if (lembrada.isValid())
            m_dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?"_s,
                          {lembrada, e.toLongLong()});
    };
    try {
        m_dm.executar(
            u"UPDATE CONPLA_TCE SET BALCO = '11111021000000000' where BALCO = '111110210000000000'"_s);
        m_dm.executar(
            u"UPDATE DESCON SET BALCO_TCE = '11111021000000000' where BALCO = '111110210000000000'"_s);
        m_dm.executar(
            u"UPDATE CONDIA_TCE SET BALCO = '11111021000000000' where BALCO = '111110210000000000'"_s);
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}

// Entities sorted by name, each labelled with its code padded to five digits, so 42 becomes "00042
// - " followed by the name.
QList<ItemEntidade> listaEntidades(TDM& dm) {
    QList<ItemEntidade> itens;
    for (Consulta q = dm.consultar(u"SELECT * FROM TABEMPRESA ORDER BY  NOME ASC"_s); !q.fim(); q.proximo()) {
        const qint64 codigo = q.inteiro(u"EMPRESA");
        itens.append({codigo, QString::number(codigo).rightJustified(5, u'0') + u" - "_s + q.texto(u"NOME")});
    }
    return itens;
}

} // namespace duduv
