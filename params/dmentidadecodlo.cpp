/*
 * Holds two query models: one lists the entities (TABEMPRESA) with the name of their CODLO_TCE
 * unit, the other lists the budget units an entity can pick. iniciaFormEntidade loads the
 * entities. iniciaFormOrgao narrows the unit list to the chosen entity's company and loads the
 * units used in DESORC and in non-extra DESDIS rows. gravaDados writes the chosen unit's code into
 * that entity inside a transaction. It then re-reads the entity list, whether or not the write
 * succeeded.
 */
#include "dmentidadecodlo.h"

#include "db/conexao.h"
#include "db/sqlvalor.h"

using namespace Qt::StringLiterals;

namespace duduv::parametros {

// Each column entry is the field, its grid title and an optional alignment.
TdmEntidadeCODLO::TdmEntidadeCODLO(TDM& dm)
    : cdsEntidade(dm, {{u"EMPRESA"_s, u"Empresa"_s, Qt::AlignRight | Qt::AlignVCenter},
                       {u"NOME"_s, u"Descrição da Entidade"_s},
                       {u"CODLO_TCE"_s, u"Unidade [F2]"_s},
                       {u"UNIDADE"_s, u"Descrição da Unidade"_s}}),
      CdsLoc(dm, {{u"CODORGAO"_s, u"Orgão/TCE"_s},
                  {u"CODUNDORCAMENTARIA"_s, u"Unidade/TCE"_s},
                  {u"NOME"_s, u"Descrição"_s}}),
      m_dm(dm) {}

void TdmEntidadeCODLO::iniciaFormEntidade() {
    cdsEntidade.consultar(u"select TABEMPRESA.EMPRESA, TABEMPRESA.NOME, TABEMPRESA.CODLO_TCE, TABUNIDADE.NOME AS "
                          u"UNIDADE\r\nfrom TABEMPRESA\r\nLEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = "
                          u"TABEMPRESA.CODLO_TCE\r\nORDER BY TABEMPRESA.EMPRESA"_s);
}

void TdmEntidadeCODLO::iniciaFormOrgao(int linhaEntidade) {
    const QVariant empresa = cdsEntidade.valor(linhaEntidade, u"EMPRESA");
    // The entity's rows are picked from the loaded list, not by a statement.
    CdsLoc.filtrar([empresa](const LinhaConsulta& l) {
        return !empresa.isNull() && l.texto(u"EMPRESA") == Consulta::textoDe(empresa);
    });
    // UNION removes duplicate units found in both tables. The trailing WHERE belongs only to the
    // DESDIS half, and ORDER BY 1,2 sorts the combined rows by organ code, then by unit code.
    const QString colunas = u"SELECT DISTINCT\r\n    A.PODER AS CODORGAO,\r\n   (A.ORGAO||A.UNIDADE) AS "
                            u"CODUNDORCAMENTARIA,\r\n    C.NOME,\r\n    B.EMPRESA\r\n"_s;
    const QString juncoes = u" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABUNIDADE C ON "
                            u"C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE"_s;
    CdsLoc.consultar(colunas + u"FROM DESORC A"_s + juncoes + u" UNION "_s + colunas + u"FROM DESDIS A"_s +
                     juncoes + u" WHERE A.EXTRA = 'N' ORDER BY 1,2"_s);
}

void TdmEntidadeCODLO::gravaDados(int linhaEntidade, int linhaLoc) {
    // A row outside the entity list writes nothing.
    if (linhaEntidade < 0 || linhaEntidade >= cdsEntidade.rowCount())
        return;
    // The stored code joins power with organ+unit. For example, power "1" with CODUNDORCAMENTARIA
    // "0203" stores "10203". A unit row out of range stores an empty text.
    const QString unidade = linhaLoc >= 0 && linhaLoc < CdsLoc.rowCount()
                                ? CdsLoc.texto(linhaLoc, u"CODORGAO") + CdsLoc.texto(linhaLoc, u"CODUNDORCAMENTARIA")
                                : QString();
    const QString comando = u"UPDATE TABEMPRESA SET CODLO_TCE = "_s + sql::texto(unidade) + u" WHERE EMPRESA = "_s +
                            sql::inteiro(QStringView(cdsEntidade.texto(linhaEntidade, u"EMPRESA")));
    try {
        m_dm.emTransacao([&] { m_dm.executar(comando); });
    } catch (const ErroBanco&) {
        // Re-reads even on failure so the grid shows what the database holds, then passes the
        // error on.
        cdsEntidade.atualizar();
        throw;
    }
    cdsEntidade.atualizar();
}

} // namespace duduv::parametros
