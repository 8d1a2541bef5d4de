#include "cronograma.h"

#include "contabil.h"
#include "empenhos.h"
#include "liquidacoes.h"
#include "pagamentos.h"
#include "registros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// References from `de` to `ate`: "01".."06", say.
QStringList referencias(int de, int ate) {
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QString::number(i).rightJustified(2, u'0');
    return r;
}

} // namespace

Cronograma cronograma() {
    const QStringList todas = referencias(0, 8);
    const QStringList bimestres = referencias(1, 6);
    // order, phase, references, position in the closing remittances, the file
    return {
        {1, Fase::Cadastros, todas, -1, &Orgao()},
        {2, Fase::Cadastros, todas, -1, &Unidade()},
        {3, Fase::Cadastros, todas, -1, &Funcao()},
        {4, Fase::Cadastros, todas, -1, &SubFuncao()},
        {5, Fase::Cadastros, todas, -1, &Programa()},
        {6, Fase::Cadastros, todas, -1, &ProjAtiv()},
        {19, Fase::Contabil, referencias(1, 7), 1, &MovimentoContabil()},
        {25, Fase::Contabil, referencias(1, 8), 5, &BalanceteVerificacao()},
        {28, Fase::Execucao, bimestres, -1, &Empenhos()},
        {29, Fase::Execucao, bimestres, -1, &Liquidacao()},
        {30, Fase::Execucao, bimestres, -1, &ComprovanteLiquidacao()},
        {31, Fase::Execucao, bimestres, -1, &Pagamento()},
        {32, Fase::Execucao, bimestres, -1, &DepositoPagamento()},
        {33, Fase::Execucao, bimestres, -1, &PagamentoFinanceiro()},
        {36, Fase::Cabecalho, todas, -1, &InfoRemessa()},
    };
}

} // namespace duduv::geradores
