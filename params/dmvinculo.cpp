/*
 * Keeps three groups of link tables: TdmVinculo relates the budget link codes in use to the audit
 * court's links of the database's exercise, TdmCadVinculo edits VELTA_VINCULO and fills its five
 * account columns from the court's chart, and TdmSubGrupo edits VELTA_SUBGRUPO. Edits read a grid
 * row as a map with upper-case keys, bind every value as a parameter with blanks turned to null,
 * and put the original map's key in the WHERE clause, so a key can itself be changed. An update or
 * delete that touches no row raises ErroBanco through exigirLinha.
 */
#include "dmvinculo.h"

#include "db/conexao.h"
#include "db/erros.h"
#include "db/sqlvalor.h"

using namespace Qt::StringLiterals;

namespace duduv::parametros {
namespace {

// A blank text is stored as null, as a cleared field of the accounting product is.
QVariant nuloSeVazio(const QVariant& valor) {
    // Whitespace-only text becomes a null string; any other text is kept untrimmed, so " A" stays
    // " A".
    const QString t = valor.toString();
    return t.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// Every value comes as text, and the keys are upper-cased so later lookups such as
// r.value("GRUPO") do not depend on how the query spells the field.
QVariantMap registroDe(const ModeloConsulta& m, int linha) {
    QVariantMap r;
    for (const QString& campo : m.consulta().campos())
        r.insert(campo.toUpper(), m.texto(linha, campo));
    return r;
}

// A row the statement should have found and did not: someone else changed or deleted it.
void exigirLinha(int alteradas) {
    // Raised with code 0, so callers that catch ErroBanco treat a vanished row like a refused
    // statement.
    if (alteradas == 0)
        throw ErroBanco(u"O registro não foi encontrado: outro usuário o alterou ou excluiu."_s, 0);
}

} // namespace

// The trimmed MEXER field of the cadcli query; CLNT1 is read but not used here.
QString exercicioDoBanco(TDM& dm) {
    return dm.consultar(u"select clnt1,mexer from cadcli"_s).texto(u"MEXER").trimmed();
}

// ---------------------------------------------------------------------------------------

TdmVinculo::TdmVinculo(TDM& dm)
    : CdsVinculoCod(dm, {{u"VINGRUPO"_s, u"Vingrupo"_s},
                         {u"VINCODIGO"_s, u"Vincodigo"_s},
                         {u"VINCODIGONOME"_s, u"Descrição"_s},
                         {u"VINCULO_TCE"_s, u"Vinculo TCE [F2]"_s}}),
      CdsVinculo(dm, {{u"VINCULO_TCE"_s, u"Vínculo TCE"_s},
                      {u"DESCRICAO"_s, u"Descrição"_s},
                      {u"FINALIDADE"_s, u"Finalidade"_s},
                      {u"TIPO"_s, u"Tipo"_s}}),
      m_dm(dm) {}

// Only codes referred to by some expense allocation (desdis), revenue allocation (recdis) or bank
// account (descon), ordered by group and code.
void TdmVinculo::iniciaFormVinculo() {
    CdsVinculoCod.consultar(
        u"SELECT a.* FROM VINCODIGO a where ((exists (select b.vingrupo from desdis b where b.vingrupo = "
        u"a.vingrupo and b.vincodigo = a.vincodigo)) or (exists (select b.vingrupo from recdis b where "
        u"b.vingrupo = a.vingrupo and b.vincodigo = a.vincodigo)) or (exists (select b.vingrupo from descon b "
        u"where b.vingrupo = a.vingrupo and b.vincodigo = a.vincodigo))) order by a.vingrupo, a.vincodigo "_s);
}

void TdmVinculo::iniciaFormVinculoLista() {
    // The exercise is read again on each call and kept in m_exercicio.
    m_exercicio = exercicioDoBanco(m_dm);
    // The exercise's links only, chosen among the rows read (never spliced into SQL).
    const QString ano = m_exercicio;
    CdsVinculo.filtrar([ano](const LinhaConsulta& l) { return l.texto(u"ANO").trimmed() == ano; });
    CdsVinculo.consultar(u"select a.* from velta_vinculo a"_s);
}

// Group and code are joined with no separator: group "1", code "001" and name "Geral" give "1001 -
// Geral".
QString TdmVinculo::rotuloDoCodigo(int linhaCodigo) const {
    return CdsVinculoCod.texto(linhaCodigo, u"VINGRUPO") + CdsVinculoCod.texto(linhaCodigo, u"VINCODIGO") +
           u" - "_s + CdsVinculoCod.texto(linhaCodigo, u"VINCODIGONOME");
}

bool TdmVinculo::desdobroPendente(const QString& desdobro) {
    return desdobro.trimmed() == u"XXX"_s;
}

// Returns false, writing nothing, when the chosen link's DESDOBRO is "XXX"; otherwise sets
// VINCULO_TCE of the code's row, matched by group and code. The code grid is read again on success
// and before any error is passed on.
bool TdmVinculo::gravaDados(int linhaCodigo, int linhaVinculo) {
    if (desdobroPendente(CdsVinculo.texto(linhaVinculo, u"DESDOBRO")))
        return false;
    const QVariant vinculo = CdsVinculo.valor(linhaVinculo, u"VINCULO_TCE");
    const QVariant grupo = CdsVinculoCod.valor(linhaCodigo, u"VINGRUPO");
    const QVariant codigo = CdsVinculoCod.valor(linhaCodigo, u"VINCODIGO");
    try {
        m_dm.emTransacao([&] {
            exigirLinha(m_dm.executar(u"UPDATE VINCODIGO SET VINCULO_TCE = ? WHERE VINGRUPO = ? AND VINCODIGO = ?"_s,
                                      {vinculo, grupo, codigo}));
        });
    } catch (...) {
        CdsVinculoCod.atualizar();
        throw;
    }
    CdsVinculoCod.atualizar();
    return true;
}

// ---------------------------------------------------------------------------------------

const std::array<ContaDoVinculo, 5>& contasDoVinculo() {
    // Each entry pairs a column of VELTA_VINCULO with the BALCO prefix classificarContas searches
    // and the grid title. The order here is the order of the five account columns in the INSERT of
    // inserir, so the two must stay in step.
    static const std::array<ContaDoVinculo, 5> contas{{
        {u"BALCO_TCE"_s, u"7211"_s, u"Conta PCASP 7211XX"_s, u"Conta PCASP 7211XX"_s},
        {u"BALCO82111"_s, u"82111"_s, u"Conta PCASP 82111XX"_s, u"Conta PCASP 82111XX"_s},
        {u"BALCO82112"_s, u"8211201"_s, u"Conta PCASP 82112XX"_s, u"Conta PCASP 82112XX"_s},
        {u"BALCO82113"_s, u"8211301"_s, u"Conta PCASP 82113XX"_s, u"Conta PCASP 82113XX"_s},
        {u"BALCO82114"_s, u"8211402"_s, u"Conta PCASP 82114XX"_s, u"Conta PCASP 8211402XX"_s},
    }};
    return contas;
}

namespace {

// The two fixed columns, then one per account column in array order.
QList<ModeloConsulta::Coluna> colunasDoCadastro() {
    QList<ModeloConsulta::Coluna> c{{u"VINCULO_TCE"_s, u"Vínculo"_s}, {u"DESCRICAO"_s, u"Descrição"_s}};
    for (const ContaDoVinculo& conta : contasDoVinculo())
        c.append({conta.campo, conta.titulo});
    return c;
}

// The order matches the placeholders of kOndeVinculo.
QVariantList chaveDoVinculo(const QVariantMap& r) {
    return {r.value(u"ANO"_s), r.value(u"GRUPO"_s), r.value(u"SUBGRUPO"_s), r.value(u"DESDOBRO"_s)};
}

const QString kOndeVinculo = u" WHERE ANO = ? AND GRUPO = ? AND SUBGRUPO = ? AND DESDOBRO = ?"_s;

} // namespace

TdmCadVinculo::TdmCadVinculo(TDM& dm) : lista(dm, colunasDoCadastro()), m_dm(dm) {}

void TdmCadVinculo::abrir() {
    lista.consultar(u"select * from velta_vinculo order by grupo, subgrupo, desdobro"_s);
}

QVariantMap TdmCadVinculo::registro(int linha) const {
    return registroDe(lista, linha);
}

// Linear scan on the texts of the four key fields; -1 when no row matches. A key missing from the
// map compares as empty text.
int TdmCadVinculo::linhaDe(const QVariantMap& chave) const {
    for (int i = 0; i < lista.rowCount(); ++i)
        if (lista.texto(i, u"ANO") == chave.value(u"ANO"_s).toString() &&
            lista.texto(i, u"GRUPO") == chave.value(u"GRUPO"_s).toString() &&
            lista.texto(i, u"SUBGRUPO") == chave.value(u"SUBGRUPO"_s).toString() &&
            lista.texto(i, u"DESDOBRO") == chave.value(u"DESDOBRO"_s).toString())
            return i;
    return -1;
}

// Eight fields and five accounts fill the thirteen placeholders, in column order.
void TdmCadVinculo::inserir(const QVariantMap& r) {
    QVariantList valores;
    for (const char16_t* campo : {u"GRUPO", u"SUBGRUPO", u"DESDOBRO", u"DESCRICAO", u"FINALIDADE", u"TIPO", u"TCE",
                                  u"ANO"})
        valores << nuloSeVazio(r.value(QString::fromUtf16(campo)));
    for (const ContaDoVinculo& c : contasDoVinculo())
        valores << nuloSeVazio(r.value(c.campo));
    m_dm.executar(u"INSERT INTO VELTA_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, FINALIDADE, TIPO, TCE, ANO, "
                  u"BALCO_TCE, BALCO82111, BALCO82112, BALCO82113, BALCO82114) "
                  u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  valores);
}

// Values are appended in the order the SET clause is built, then the original's four key values
// for kOndeVinculo. A row whose original TCE is "S" keeps its stored code and description; any
// other row may change its key.
void TdmCadVinculo::alterar(const QVariantMap& original, const QVariantMap& r) {
    QString comando = u"UPDATE VELTA_VINCULO SET "_s;
    QVariantList valores;
    // The audit court's own links keep their code and description.
    if (original.value(u"TCE"_s).toString() != u"S"_s) {
        comando += u"GRUPO = ?, SUBGRUPO = ?, DESDOBRO = ?, DESCRICAO = ?, "_s;
        for (const char16_t* campo : {u"GRUPO", u"SUBGRUPO", u"DESDOBRO", u"DESCRICAO"})
            valores << nuloSeVazio(r.value(QString::fromUtf16(campo)));
    }
    comando += u"FINALIDADE = ?, TIPO = ?"_s;
    valores << nuloSeVazio(r.value(u"FINALIDADE"_s)) << nuloSeVazio(r.value(u"TIPO"_s));
    for (const ContaDoVinculo& c : contasDoVinculo()) {
        comando += u", "_s + c.campo + u" = ?"_s;
        valores << nuloSeVazio(r.value(c.campo));
    }
    exigirLinha(m_dm.executar(comando + kOndeVinculo, valores + chaveDoVinculo(original)));
}

void TdmCadVinculo::excluir(const QVariantMap& r) {
    exigirLinha(m_dm.executar(u"DELETE FROM VELTA_VINCULO"_s + kOndeVinculo, chaveDoVinculo(r)));
}

// nullopt when no subgroup matches; otherwise the row's fields as text under upper-case names, the
// same shape registroDe gives.
std::optional<QVariantMap> TdmCadVinculo::subGrupo(const QString& grupo, const QString& subgrupo) const {
    Consulta c = m_dm.consultar(u"SELECT * FROM VELTA_SUBGRUPO WHERE GRUPO = "_s + sql::texto(grupo) +
                                u" AND SUBGRUPO = "_s + sql::texto(subgrupo));
    if (c.vazia())
        return std::nullopt;
    QVariantMap r;
    for (const QString& campo : c.campos())
        r.insert(campo.toUpper(), c.texto(campo));
    return r;
}

// Works on the rows already in lista, without reading them again, inside one emTransacao call, and
// returns how many rows were rewritten. With sobrescrever false, account columns that already hold
// a value are kept.
int TdmCadVinculo::classificarContas(bool sobrescrever) {
    int alteradas = 0;
    m_dm.emTransacao([&] {
        for (int linha = 0; linha < lista.rowCount(); ++linha) {
            // For GRUPO "1", SUBGRUPO "02" and DESDOBRO "003", the pattern built below is
            // "%1.02.003%".
            const QVariantMap r = registro(linha);
            // How the chart's FUNCAO names the link.
            const QString padrao = u"%"_s + r.value(u"GRUPO"_s).toString() + u"."_s +
                                   r.value(u"SUBGRUPO"_s).toString() + u"."_s +
                                   r.value(u"DESDOBRO"_s).toString() + u"%"_s;
            // A copy of the row, so the columns left alone keep their current value in the update.
            QVariantMap novo = r;
            bool mudou = false;
            for (const ContaDoVinculo& c : contasDoVinculo()) {
                const QString atual = r.value(c.campo).toString();
                if (!sobrescrever && !atual.trimmed().isEmpty())
                    continue;
                // The lowest code among the matches, so the choice does not depend on how the
                // database happens to return them.
                const Consulta conta = m_dm.consultar(u"SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE BALCO LIKE '"_s +
                                                      c.prefixo + u"%' AND TIPO = 'A' AND UPPER(FUNCAO) LIKE  "_s +
                                                      sql::texto(padrao) + u" ORDER BY BALCO"_s);
                // No match gives empty text, so with sobrescrever true an account that is set but
                // no longer found is cleared and stored as null.
                const QString achada = conta.vazia() ? QString() : conta.texto(u"BALCO");
                if (achada != atual) {
                    novo.insert(c.campo, achada);
                    mudou = true;
                }
            }
            // Rows where no column changed send no statement and are not counted.
            if (!mudou)
                continue;
            QString comando = u"UPDATE VELTA_VINCULO SET "_s;
            QVariantList valores;
            // All five columns are written, changed or not; an empty valores marks the first one,
            // which gets no leading comma.
            for (const ContaDoVinculo& c : contasDoVinculo()) {
                comando += (valores.isEmpty() ? u""_s : u", "_s) + c.campo + u" = ?"_s;
                valores << nuloSeVazio(novo.value(c.campo));
            }
            exigirLinha(m_dm.executar(comando + kOndeVinculo, valores + chaveDoVinculo(r)));
            // Counts rows, not changed columns.
            ++alteradas;
        }
    });
    return alteradas;
}

// ---------------------------------------------------------------------------------------

namespace {
// Shared by alterar and excluir; the group comes before the subgroup in the bound values.
const QString kOndeSubGrupo = u" WHERE GRUPO = ? AND SUBGRUPO = ?"_s;
}

// lista holds the subgroups; grupos holds the rows of VELTA_GRUPO that abrirGrupos reads.
TdmSubGrupo::TdmSubGrupo(TDM& dm)
    : lista(dm, {{u"GRUPO"_s, u"Grupo"_s},
                 {u"SUBGRUPO"_s, u"SubGrupo"_s},
                 {u"DESCRICAO"_s, u"Descrição"_s},
                 {u"DESDOBRA"_s, u"Desdobra"_s}}),
      grupos(dm, {{u"GRUPO"_s, u"Grupo"_s}, {u"DESCRICAO"_s, u"Descrição"_s}}), m_dm(dm) {}

void TdmSubGrupo::abrir() {
    lista.consultar(u"SELECT * FROM VELTA_SUBGRUPO ORDER BY GRUPO, SUBGRUPO"_s);
}

void TdmSubGrupo::abrirGrupos() {
    grupos.consultar(u"SELECT A.* FROM VELTA_GRUPO A ORDER BY A.GRUPO"_s);
}

QVariantMap TdmSubGrupo::registro(int linha) const {
    return registroDe(lista, linha);
}

// The first row whose GRUPO and SUBGRUPO texts equal both arguments, or -1.
int TdmSubGrupo::linhaDe(const QString& grupo, const QString& subgrupo) const {
    for (int i = 0; i < lista.rowCount(); ++i)
        if (lista.texto(i, u"GRUPO") == grupo && lista.texto(i, u"SUBGRUPO") == subgrupo)
            return i;
    return -1;
}

// The same map shape as TdmCadVinculo::subGrupo, found by the group code; nullopt when none
// matches.
std::optional<QVariantMap> TdmSubGrupo::grupo(const QString& codigo) const {
    Consulta c = m_dm.consultar(u"SELECT A.* FROM VELTA_GRUPO A WHERE A.GRUPO = "_s + sql::texto(codigo));
    if (c.vazia())
        return std::nullopt;
    QVariantMap r;
    for (const QString& campo : c.campos())
        r.insert(campo.toUpper(), c.texto(campo));
    return r;
}

// TCE is set only here; alterar leaves it as stored.
void TdmSubGrupo::inserir(const QVariantMap& r) {
    QVariantList valores;
    for (const char16_t* campo : {u"GRUPO", u"SUBGRUPO", u"DESCRICAO", u"TCE", u"DESDOBRA"})
        valores << nuloSeVazio(r.value(QString::fromUtf16(campo)));
    m_dm.executar(u"INSERT INTO VELTA_SUBGRUPO (GRUPO, SUBGRUPO, DESCRICAO, TCE, DESDOBRA) VALUES (?, ?, ?, ?, ?)"_s,
                  valores);
}

// The new key values go in the SET list and the original's key in the WHERE clause, so renaming a
// subgroup works; when no row changes, ErroBanco is raised.
void TdmSubGrupo::alterar(const QVariantMap& original, const QVariantMap& r) {
    QVariantList valores;
    for (const char16_t* campo : {u"GRUPO", u"SUBGRUPO", u"DESCRICAO", u"DESDOBRA"})
        valores << nuloSeVazio(r.value(QString::fromUtf16(campo)));
    exigirLinha(m_dm.executar(
        u"UPDATE VELTA_SUBGRUPO SET GRUPO = ?, SUBGRUPO = ?, DESCRICAO = ?, DESDOBRA = ?"_s + kOndeSubGrupo,
        valores + QVariantList{original.value(u"GRUPO"_s), original.value(u"SUBGRUPO"_s)}));
}

// Deletes by the map's GRUPO and SUBGRUPO; a row already gone raises ErroBanco.
void TdmSubGrupo::excluir(const QVariantMap& r) {
    exigirLinha(m_dm.executar(u"DELETE FROM VELTA_SUBGRUPO"_s + kOndeSubGrupo,
                              {r.value(u"GRUPO"_s), r.value(u"SUBGRUPO"_s)}));
}

} // namespace duduv::parametros
