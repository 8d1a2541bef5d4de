/*
 * Lists every file of a remittance with its order, phase, the references it is produced for and
 * its position in the closing remittances. referencias turns a numeric range into two-digit
 * references, and cronograma pairs each range with the definition returned by the generator
 * functions of the included headers, numbered in rising order from 1 to 36.
 */
#include "cronograma.h"

#include "balancetedespesa.h"
#include "balancetereceita.h"
#include "bancos.h"
#include "bens.h"
#include "classificacoes.h"
#include "contabil.h"
#include "credores.h"
#include "dividas.h"
#include "empenhos.h"
#include "extraorcamentarias.h"
#include "leis.h"
#include "liquidacoes.h"
#include "metas.h"
#include "pagamentos.h"
#include "planejamento.h"
#include "receitaarrecadada.h"
#include "registros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// References from `de` to `ate`: "01".."06", say.
QStringList referencias(int de, int ate) {
    // Each number is padded to two digits, so referencias(7, 8) gives "07" and "08"; with de above
    // ate the loop never runs and the list is empty.
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QString::number(i).rightJustified(2, u'0');
    return r;
}

} // namespace

// Position -1 marks a file kept out of the closing remittances; eight files take positions 1 to 8.
// Reference "00" alone carries the budget laws, plans and fiscal targets, while the bimester files
// leave out "00", "07" and "08". MovimentoContabil holds position 1 though its references stop at
// "07", and InfoRemessa, the only header phase entry, comes last and covers every reference.
Cronograma cronograma() {
    // todas spans "00" to "08", one more than the closing references, and bimestres "01" to "06".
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
        {7, Fase::Cadastros, todas, -1, &RecursoVinculado()},
        {8, Fase::Cadastros, todas, -1, &RubricaDespesa()},
        {9, Fase::Cadastros, todas, -1, &ContaReceita()},
        {10, Fase::Cadastros, referencias(1, 7), -1, &Convenio()},
        {11, Fase::Cadastros, referencias(1, 7), -1, &DividaConsolidada()},
        {12, Fase::Cadastros, referencias(1, 7), -1, &Precatorio()},
        {13, Fase::Cadastros, {u"00"_s}, -1, &LeisOrcamentarias()},
        {14, Fase::Cadastros, {u"00"_s}, -1, &PPA()},
        {15, Fase::Cadastros, {u"00"_s}, -1, &LoaReceita()},
        {16, Fase::Cadastros, {u"00"_s}, -1, &LOADespesa()},
        {17, Fase::Cadastros, {u"00"_s}, -1, &MetasFiscaisAnexoI()},
        {18, Fase::Cadastros, referencias(1, 8), -1, &Credor()},
        {19, Fase::Contabil, referencias(1, 7), 1, &MovimentoContabil()},
        {20, Fase::Execucao, bimestres, -1, &RecDespExtraOrcamentarias()},
        {21, Fase::Execucao, bimestres, -1, &Transferencias()},
        {22, Fase::Execucao, referencias(1, 8), 2, &AlteracoesLeis()},
        {23, Fase::Execucao, referencias(1, 8), 3, &DecretoAlteracaoOrcamentaria()},
        {24, Fase::Contabil, referencias(1, 8), 4, &BalanceteDespesa()},
        {25, Fase::Contabil, referencias(1, 8), 5, &BalanceteVerificacao()},
        {26, Fase::Contabil, referencias(1, 8), 6, &BalanceteReceita()},
        {27, Fase::Execucao, bimestres, -1, &Receita()},
        {28, Fase::Execucao, bimestres, -1, &Empenhos()},
        {29, Fase::Execucao, bimestres, -1, &Liquidacao()},
        {30, Fase::Execucao, bimestres, -1, &ComprovanteLiquidacao()},
        {31, Fase::Execucao, bimestres, -1, &Pagamento()},
        {32, Fase::Execucao, bimestres, -1, &DepositoPagamento()},
        {33, Fase::Execucao, bimestres, -1, &PagamentoFinanceiro()},
        {34, Fase::Execucao, referencias(1, 8), 7, &ContaDisponibilidade()},
        {35, Fase::Execucao, referencias(7, 8), 8, &BemAtivoImobilizado()},
        {36, Fase::Cabecalho, todas, -1, &InfoRemessa()},
    };
}

} // namespace duduv::geradores
