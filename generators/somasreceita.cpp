/*
 * Reads the revenue data that revenue sums are built from: the reported RECTAB accounts, the
 * account codes of each revenue sheet, the deduction list file, and the deduction codes per sheet.
 * All queries go through consultar, so every statement can be collected into an optional list. The
 * level helpers turn an account code into its code at a given level by keeping a level-dependent
 * prefix and appending that level's mask. The remaining helpers format amounts and round them to
 * cents.
 */
#include "somasreceita.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "receitas.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv::geradores::somasreceita {
namespace {

// At every level the prefix length plus the mask length is 25 (level 1: 1 + 24, level 4: 5 + 20,
// level 10: 23 + 2). A code at least as long as the prefix therefore always yields a 25-character
// level code.
const int kPrefixo[kNiveis] = {1, 2, 3, 5, 8, 11, 14, 17, 20, 23};
const QString kMascara[kNiveis] = {
    u"000.00.00.00.00.00.00.00"_s, u"00.00.00.00.00.00.00.00"_s, u"0.00.00.00.00.00.00.00"_s,
    u"00.00.00.00.00.00.00"_s,     u"00.00.00.00.00.00"_s,       u"00.00.00.00.00"_s,
    u"00.00.00.00"_s,              u"00.00.00"_s,                u"00.00"_s,
    u"00"_s};

// Keeps a SQL NULL distinct from empty text, so codigoDoNivel and the sheets' origin codes can
// tell the two apart.
std::optional<QString> textoOuNulo(const Consulta& q, QStringView coluna) {
    if (q.nulo(coluna))
        return std::nullopt;
    return q.texto(coluna);
}

// When comandos is given, each statement is appended to it before it runs.
Consulta consultar(TDM& dm, const QString& comando, QStringList* comandos) {
    if (comandos)
        *comandos << comando;
    return dm.consultar(comando);
}

} // namespace

// Levels out of range are clamped: 0 reads as level 1, and anything above kNiveis reads as the
// last level.
int prefixoDoNivel(int nivel) {
    return kPrefixo[std::clamp(nivel, 1, kNiveis) - 1];
}

QString mascaraDoNivel(int nivel) {
    return kMascara[std::clamp(nivel, 1, kNiveis) - 1];
}

// Same shape as sem9999e95 but tests the four-character prefix 9000. NULL codes also fail it.
QString sem9000e95(const QString& coluna) {
    return u"(SUBSTRING("_s + coluna + u" FROM 1 FOR 4) NOT IN ('9000') AND SUBSTRING("_s + coluna +
           u" FROM 1 FOR 2) NOT IN ('95'))"_s;
}

// Removes only trailing spaces: "  12 " becomes "  12", and leading blanks and tabs stay.
QString semBrancosFinais(QStringView codigo) {
    qsizetype n = codigo.size();
    while (n > 0 && codigo[n - 1] == u' ')
        --n;
    return codigo.left(n).toString();
}

// SUBSTRING(code FROM 1 FOR P) || mask: NULL stays NULL.
std::optional<QString> Conta::codigoDoNivel() const {
    if (!efetivo)
        return std::nullopt;
    // Example: effective code "1234567" at level 4 keeps "12345" and appends
    // "00.00.00.00.00.00.00".
    return efetivo->left(prefixoDoNivel(nivel)) + mascaraDoNivel(nivel);
}

QString Conta::proprioCodigoDoNivel() const {
    return codigo.left(prefixoDoNivel(nivel)) + mascaraDoNivel(nivel);
}

QString Conta::contaContabil() const {
    return referencia.startsWith(u'9') ? kContaDeducao : u"62120000000000000"_s;
}

QString Conta::caracteristica() const {
    return referencia.startsWith(u"917"_s) ? u"105"_s : u"000"_s;
}

std::vector<Conta> contasReportadas(TDM& dm, QStringList* comandos) {
    // Z is joined only for a synthetic origin, so ORIGEM_SINTETICA is 'S' exactly then. REFERENCIA
    // is A's origin only when such a Z exists and has an origin itself; otherwise it is A's own
    // code.
    const QString comando =
        u"SELECT A.NIVEL, A.CODRE, "_s + codigoEfetivo() +
        u" AS EFETIVO, CASE WHEN Z.TIPO = 'S' THEN 'S' ELSE 'N' END AS ORIGEM_SINTETICA, "
        u"(CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE END) AS REFERENCIA "
        u"FROM RECTAB A "_s +
        kJuntaOrigem + u"WHERE "_s + kContasReportadas + u"AND (A.NIVEL BETWEEN 1 AND 10) AND "_s +
        sem9000e95(u"A.CODRE"_s);
    std::vector<Conta> contas;
    for (Consulta q = consultar(dm, comando, comandos); !q.fim(); q.proximo()) {
        Conta c;
        c.nivel = static_cast<int>(q.inteiro(u"NIVEL"));
        c.codigo = q.texto(u"CODRE");
        c.efetivo = textoOuNulo(q, u"EFETIVO");
        c.origemSintetica = q.texto(u"ORIGEM_SINTETICA") == u"S"_s;
        c.referencia = q.texto(u"REFERENCIA");
        contas.push_back(std::move(c));
    }
    return contas;
}

QHash<qint64, CodigoDaFicha> codigosDasFichas(TDM& dm, const QString& entidade, QStringList* comandos) {
    const QString doEntidade =
        entidade.isEmpty() ? QString() : u"(RECDIS.EMPRESA = "_s + sql::inteiro(entidade) + u") AND "_s;
    QHash<qint64, CodigoDaFicha> fichas;
    for (Consulta q = consultar(dm,
                                u"SELECT RECDIS.FICHA, RECTAB.CODRE, RECTAB.CODRE_ORIGEM FROM RECDIS "
                                u"INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE WHERE "_s +
                                    doEntidade + sem9000e95(u"RECTAB.CODRE"_s),
                                comandos);
         !q.fim(); q.proximo())
        fichas.insert(q.inteiro(u"FICHA"), {q.texto(u"CODRE"), textoOuNulo(q, u"CODRE_ORIGEM")});
    return fichas;
}

// Only the exact texts "01" to "10" map to a digit count; "1" or " 01" give nullopt.
std::optional<int> digitosDoNivel(QStringView nivel) {
    static const QStringList niveis = {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s,
                                       u"06"_s, u"07"_s, u"08"_s, u"09"_s, u"10"_s};
    static const int digitos[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16};
    const qsizetype i = niveis.indexOf(nivel);
    if (i < 0)
        return std::nullopt;
    return digitos[i];
}

std::vector<Deducao> listaDeDeducoes(TdmGerador& g, bool porCodigo) {
    const Cds arquivo = Cds::carregar(arquivoDaPastaTD(g, kListaDeducoes));
    std::vector<Deducao> lista;
    for (qsizetype i = 0; i < arquivo.quantidade(); ++i) {
        const LinhaCds l = arquivo.linhaVisivel(i);
        lista.push_back({l.texto(u"CODIGO"), l.texto(u"DESCRICAO"), l.texto(u"TIPO"), l.texto(u"NIVEL")});
    }
    // stable_sort keeps file order among equal codes, which matters because the digit counts below
    // carry over from the preceding row.
    if (porCodigo)
        std::stable_sort(lista.begin(), lista.end(),
                         [](const Deducao& a, const Deducao& b) { return a.codigo < b.codigo; });
    // A row with an unrecognised level inherits the previous count, starting from 16. For example,
    // levels "05", "", "07" give 6, 6 and 10.
    int digitos = 16;
    for (Deducao& d : lista) {
        digitos = digitosDoNivel(d.nivel).value_or(digitos);
        d.digitos = digitos;
    }
    return lista;
}

void FichasDeDeducao::carregar(TDM& dm, QStringList* comandos) {
    // Reloading discards the earlier codes. A sheet with several COD_TCE rows keeps all of them,
    // with the dots removed.
    m_codigos.clear();
    for (Consulta q = consultar(dm,
                                u"SELECT FICHA, REPLACE(COD_TCE, '.', '') AS CODIGO FROM RECORC_DEDUCOES "
                                u"WHERE COD_TCE IS NOT NULL"_s,
                                comandos);
         !q.fim(); q.proximo())
        m_codigos[q.inteiro(u"FICHA")] << q.texto(u"CODIGO");
}

bool FichasDeDeducao::corresponde(qint64 ficha, QStringView prefixo) const {
    const auto it = m_codigos.constFind(ficha);
    if (it == m_codigos.cend())
        return false;
    // True when any of the sheet's codes starts with prefixo; a sheet that was never loaded gives
    // false.
    return std::any_of(it->cbegin(), it->cend(), [&](const QString& c) { return c.startsWith(prefixo); });
}

void RecursosDasDeducoes::carregar(TDM& dm, const QString& entidade, QStringList* comandos) {
    m_itens.clear();
    // Unlike codigosDasFichas, the entity condition is always present here.
    for (Consulta q = consultar(
             dm,
             u"SELECT RECDIS.FICHA, REPLACE(A.COD_TCE, '.', '') AS CODIGO, VINCODIGO.VINCULO_TCE "
             u"FROM RECORC_DEDUCOES A INNER JOIN RECDIS ON RECDIS.CODRE = A.CODRE_REF "
             u"LEFT JOIN VINCODIGO ON RECDIS.VINGRUPO = VINCODIGO.VINGRUPO AND RECDIS.VINCODIGO = "
             u"VINCODIGO.VINCODIGO WHERE (A.COD_TCE IS NOT NULL) AND (RECDIS.EMPRESA = "_s +
                 sql::inteiro(entidade) + u") ORDER BY RECDIS.FICHA"_s,
             comandos);
         !q.fim(); q.proximo())
        m_itens.push_back({q.texto(u"CODIGO"), q.texto(u"VINCULO_TCE").trimmed()});
}

QString RecursosDasDeducoes::recurso(const QString& codigo) const {
    // Items are in FICHA order, so the lowest sheet with a matching code decides. If that sheet's
    // VINCULO_TCE is empty, the search stops and returns kRecursoPadrao.
    for (const Item& i : m_itens)
        if (i.codigo.startsWith(codigo))
            return i.vinculo.isEmpty() ? kRecursoPadrao : i.vinculo;
    return kRecursoPadrao;
}

QString valor(const Decimal& d) {
    return d.texto(-1, u',');
}

Decimal emCentavos(const Decimal& d) {
    return d.arredondado(2);
}

// Firebird scales the double by 100 and rounds half away from zero with an allowance of
// 1e-14 (measured against its cast over thousands of half cents).
Decimal doubleEmCentavos(const Decimal& d) {
    constexpr double kFolga = 1e-14;
    const double x = d.paraDouble() * 100.0;
    // Adding 0.5 and then truncating toward zero through qint64 rounds half away from zero. For
    // example, 0.125 scales to 12.5 and gives 13, i.e. 0.13; -0.125 gives -13, i.e. -0.13.
    const double arredondado = x > 0 ? x + 0.5 + kFolga : x - 0.5 - kFolga;
    // If the built text fails to parse, a default Decimal is returned.
    return Decimal::ler(QString::number(static_cast<qint64>(arredondado)) + u"e-2"_s).value_or(Decimal{});
}

} // namespace duduv::geradores::somasreceita
