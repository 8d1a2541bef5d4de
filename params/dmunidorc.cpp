/*
 * Serves the classification windows: each of three grids (units, bank accounts, extra-budget
 * sheets) is read by its own query. The mode in _tag picks both the picker's code list and the
 * grid a chosen code is written to. The caller sets _tag first; iniciaFormIdent then fills
 * CdsIdent and tituloIdent from listaDoModo. gravaDados writes one column of one row with its own
 * statement, then reads that grid again.
 */
#include "dmunidorc.h"

#include "db/conexao.h"
#include "db/sqlvalor.h"

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {

// Replaces a database error only when a unit's identifier cannot be saved.
const QString kTravas = u"Erro ao gravar, favor verificar travas em DIÁRIO/RAZÃO!"_s;

} // namespace

// Each column is {field, title, optional alignment}; the titles marked [F2] or [F3] are the
// columns the picker fills.
TdmUnidOrc::TdmUnidOrc(TDM& dm)
    : CdsUnidOrc(dm, {{u"CODLO"_s, u"Unid.Exec."_s},
                      {u"NOME"_s, u"Nome"_s},
                      {u"CODAUDESP"_s, u"Identificador [F2]"_s, Qt::AlignCenter}}),
      CdsConta(dm, {{u"BANCO"_s, u"Banco"_s},
                    {u"AGENCIA"_s, u"Agência"_s},
                    {u"CONTA"_s, u"Conta"_s},
                    {u"BALCO"_s, u"Plano VORN"_s},
                    {u"BALCO_TCE"_s, u"Plano SICAP"_s},
                    {u"EMPRESA"_s, u"Ent."_s, Qt::AlignRight | Qt::AlignVCenter},
                    {u"TIPO_AL"_s, u"Tipo SICAP [F2]"_s, Qt::AlignCenter},
                    {u"CLASS_AL"_s, u"Class. SICAP [F3]"_s, Qt::AlignCenter}}),
      CdsExtra(dm, {{u"EMPRESA"_s, u"Ent."_s, Qt::AlignRight | Qt::AlignVCenter},
                    {u"EXTRA"_s, u"Ficha"_s, Qt::AlignRight | Qt::AlignVCenter},
                    {u"BALCO_TCE"_s, u"Plano TCE"_s},
                    {u"DESCRICAO"_s, u"Descrição"_s},
                    {u"TIPO_TCE"_s, u"Tipo SICAP [F2]"_s, Qt::AlignCenter}}),
      m_dm(dm) {}

void TdmUnidOrc::iniciaFormUnidOrc() {
    // The third test skips the first two characters of CODLO_ANT and trims the rest before
    // comparing it with ORGAO followed by UNIDADE.
    CdsUnidOrc.consultar(
        u"SELECT A.* FROM TABUNIDADE A WHERE "
        u"EXISTS (SELECT D.FICHA FROM DESDIS D WHERE D.PODER = A.PODER AND D.ORGAO = A.ORGAO AND "
        u"D.UNIDADE = A.UNIDADE AND D.EXTRA = 'N') "
        u"OR EXISTS (SELECT P.CODACAO FROM PPA_ACOES P WHERE P.PODER = A.PODER AND P.ORGAO = A.ORGAO AND "
        u"P.UNIDADE = A.UNIDADE) "
        u"OR EXISTS (SELECT E.PKEMP FROM DESDIS D INNER JOIN DESPES E ON E.FICHA = D.FICHA WHERE "
        u"D.EXTRA = 'S' AND TRIM(SUBSTRING(E.CODLO_ANT FROM 3)) = A.ORGAO||A.UNIDADE) "
        u"ORDER BY A.CODLO ASC"_s);
}

void TdmUnidOrc::iniciaFormConta() {
    CdsConta.consultar(
        u"SELECT BANCO, AGENCIA, CONTA, BALCO, BALCO_TCE, EMPRESA, TIPO_AL, CLASS_AL FROM DESCON ORDER BY CONTA"_s);
}

void TdmUnidOrc::iniciaExtra() {
    CdsExtra.consultar(u"SELECT * FROM EXTRA ORDER BY EXTRA"_s);
}

// The mode alone selects the list. kTipoConta and kClasseConta share the codes "1" and "9" with
// different meanings; kUnidade and any unknown mode fall to the default, whose codes are two
// digits, "01" to "12".
TdmUnidOrc::Lista TdmUnidOrc::listaDoModo(int modo) {
    switch (modo) {
    case kTipoConta:
        return {u"Tipo de Conta Bancária"_s,
                u"Tipo"_s,
                {{u"1"_s, u"Caixa"_s},
                 {u"2"_s, u"Banco Conta Movimento"_s},
                 {u"3"_s, u"Banco Conta Aplicação"_s},
                 {u"4"_s, u"Dep. Sentenças Judiciais"_s},
                 {u"5"_s, u"Dep. Judiciais de Restos à Pagar"_s},
                 {u"9"_s, u"Outros"_s}}};
    case kClasseConta:
        return {u"   Classificação de Conta Bancária"_s,
                u"Classif."_s,
                {{u"1"_s, u"Poder Executivo"_s},
                 {u"2"_s, u"Poder Legislativo"_s},
                 {u"3"_s, u"RPPS"_s},
                 {u"9"_s, u"Outros"_s}}};
    case kTipoExtra:
        return {u"   Tipo de Ficha Extra"_s,
                u"Tipo"_s,
                {{u"1"_s, u"Restos à Pagar"_s},
                 {u"2"_s, u"Serviços da Dívida"_s},
                 {u"3"_s, u"Depósitos"_s},
                 {u"4"_s, u"Convênios"_s},
                 {u"5"_s, u"Débitos da Tesouraria"_s},
                 {u"6"_s, u"Outras Operações (Realizável)"_s},
                 {u"7"_s, u"Interferências Financeiras"_s}}};
    default:
        return {u"Identificador da Unidade Executora"_s,
                u"Identificador"_s,
                {{u"01"_s, u"Prefeitura Municipal"_s},
                 {u"02"_s, u"Câmara Municipal"_s},
                 {u"03"_s, u"Secretaria da Educação"_s},
                 {u"04"_s, u"Fundo Municipal"_s},
                 {u"05"_s, u"RPPS (Exceto Autarquia)"_s},
                 {u"06"_s, u"Autarquia (Exceto RPPS)"_s},
                 {u"07"_s, u"Autarquia (RPPS)"_s},
                 {u"08"_s, u"Fundação"_s},
                 {u"09"_s, u"Empresa Estatal Dependente"_s},
                 {u"10"_s, u"Empresa Estatal não Dependente"_s},
                 {u"11"_s, u"Consórcio"_s},
                 {u"12"_s, u"Outros"_s}}};
    }
}

// Reads _tag, so after a mode change this must be called again before the picker shows the right
// list.
void TdmUnidOrc::iniciaFormIdent() {
    const Lista lista = listaDoModo(_tag);
    tituloIdent = lista.titulo;
    CdsIdent.definir({lista.coluna, u"Descrição"_s}, lista.codigos);
}

// Both bank-account modes write to CdsConta; kUnidade and any other value give CdsUnidOrc,
// matching the default of listaDoModo.
ModeloConsulta& TdmUnidOrc::modeloDoModo(int modo) {
    switch (modo) {
    case kTipoConta:
    case kClasseConta:
        return CdsConta;
    case kTipoExtra:
        return CdsExtra;
    default:
        return CdsUnidOrc;
    }
}

// The row is checked against the grid of the current mode; out of range, nothing is written and
// nothing is read again.
void TdmUnidOrc::gravaDados(int linha, const QString& codigo) {
    ModeloConsulta& modelo = modeloDoModo(_tag);
    if (linha < 0 || linha >= modelo.rowCount())
        return;
    QString comando;
    switch (_tag) {
    case kUnidade: {
        bool numero = false;
        const int identificador = codigo.trimmed().toInt(&numero);
        // Blank clears the identifier (stored as NULL); otherwise the trimmed text must parse as 1
        // to 12. Since the parsed number is written back, "07" is stored as "7", and " 13" raises
        // Erro.
        if (!codigo.trimmed().isEmpty() && (!numero || identificador < 1 || identificador > 12))
            throw Erro(u"Identificador Inválido!"_s);
        comando = u"UPDATE TABUNIDADE SET CODAUDESP = "_s +
                  (codigo.trimmed().isEmpty() ? u"NULL"_s : sql::texto(QString::number(identificador))) +
                  u" WHERE PODER = "_s + sql::texto(modelo.texto(linha, u"PODER")) + u" AND ORGAO = "_s +
                  sql::texto(modelo.texto(linha, u"ORGAO")) + u" AND UNIDADE = "_s +
                  sql::texto(modelo.texto(linha, u"UNIDADE"));
        break;
    }
    case kTipoConta:
    case kClasseConta:
        // The mode picks the column, TIPO_AL or CLASS_AL, of the account matched by CONTA; the
        // code is passed to sql::texto as given, without trimming.
        comando = u"UPDATE DESCON SET "_s + (_tag == kTipoConta ? u"TIPO_AL"_s : u"CLASS_AL"_s) + u" = "_s +
                  sql::texto(codigo) + u" WHERE CONTA = "_s + sql::texto(modelo.texto(linha, u"CONTA"));
        break;
    case kTipoExtra:
        // Both the type and the sheet number pass through sql::inteiro rather than the sql::texto
        // used by the other modes.
        comando = u"UPDATE EXTRA SET TIPO_TCE = "_s + sql::inteiro(QStringView(codigo)) + u" WHERE EXTRA = "_s +
                  sql::inteiro(QStringView(modelo.texto(linha, u"EXTRA")));
        break;
    // A _tag outside the four modes builds no statement and writes nothing.
    default:
        return;
    }
    try {
        m_dm.emTransacao([&] { m_dm.executar(comando); });
    } catch (const ErroBanco&) {
        // Read again before the error goes on, so the grid drops the unsaved value; only the unit
        // mode turns the database error into Erro with kTravas.
        modelo.atualizar();
        if (_tag == kUnidade)
            throw Erro(kTravas);
        throw;
    }
    modelo.atualizar();
}

} // namespace duduv::parametros
