#include "cronograma.h"

#include "contabil.h"
#include "execucao.h"
#include "registros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// "00".."08", or a range such as "01-07".
QStringList referencias(QStringView de, QStringView ate) {
    QStringList r;
    for (int i = de.toInt(); i <= ate.toInt(); ++i)
        r << QString::number(i).rightJustified(2, u'0');
    return r;
}
const QStringList kTodas = referencias(u"00", u"08");

} // namespace

Cronograma cronograma() {
    // ordem, generator, file, references, position in the closing remittances, factory
    return {
        {1, u"Orgao"_s, u"Orgao.xml"_s, kTodas, -1, Orgao},
        {2, u"Unidade"_s, u"UnidadeOrcamentaria.xml"_s, kTodas, -1, Unidade},
        {3, u"Funcao"_s, u"Funcao.xml"_s, kTodas, -1, Funcao},
        {4, u"SubFuncao"_s, u"SubFuncao.xml"_s, kTodas, -1, SubFuncao},
        {5, u"Programa"_s, u"Programa.xml"_s, kTodas, -1, Programa},
        {6, u"ProjAtiv"_s, u"ProjetoAtividade.xml"_s, kTodas, -1, ProjAtiv},
        {19, u"MovimentoContabil"_s, u"MovimentoContabil.xml"_s, referencias(u"01", u"07"), 1, MovimentoContabil},
        {25, u"BalanceteVerificacao"_s, u"BalanceteVerificacao.xml"_s, referencias(u"01", u"08"), 5,
         BalanceteVerificacao},
        {28, u"Empenhos"_s, u"Empenho.xml"_s, referencias(u"01", u"06"), -1, Empenhos},
        {29, u"Liquidacao"_s, u"Liquidacao.xml"_s, referencias(u"01", u"06"), -1, Liquidacao},
        {30, u"ComprovanteLiquidacao"_s, u"ComprovanteLiquidacao.xml"_s, referencias(u"01", u"06"), -1,
         ComprovanteLiquidacao},
        {31, u"Pagamento"_s, u"Pagamento.xml"_s, referencias(u"01", u"06"), -1, Pagamento},
        {32, u"DepositoPagamento"_s, u"DepositoPagamento.xml"_s, referencias(u"01", u"06"), -1, DepositoPagamento},
        {33, u"PagamentoFinanceiro"_s, u"PagamentoFinanceiro.xml"_s, referencias(u"01", u"06"), -1,
         PagamentoFinanceiro},
        {36, u"InfoRemessa"_s, u"InfoRemessa.xml"_s, kTodas, -1, InfoRemessa},
    };
}

} // namespace duduv::geradores
