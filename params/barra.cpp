/*
 * Builds the main window's button bar as a list of rows, each with a group caption, a button
 * caption and an opener that takes the main window. The generation rows call the main window's own
 * actions. Every parameter row shares one template opener that builds its window, runs it modally
 * and frees it when the call returns.
 */
#include "barra.h"

#include "app/aplicacao.h"
#include "app/mensagens.h"
#include "cadvinculo.h"
#include "configtce.h"
#include "entidadecodlo.h"
#include "liqtce.h"
#include "publicacao.h"
#include "receitaded.h"
#include "unidorc.h"
#include "vinculo.h"

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {

// A parameter window: created, shown modally and freed. A window that cannot load what it
// shows (a missing installation file) says why and is not shown.
template <typename Janela> void abrirModal(TFrmPrincipalZENTA2018& p) {
    // Held by a unique_ptr so the window is freed both when exec returns and when an exception
    // leaves the function.
    std::unique_ptr<Janela> janela;
    try {
        janela = std::make_unique<Janela>(p.app(), &p);
    } catch (const ErroBanco&) {
        throw;
    } catch (const Erro& e) {
        mostrarMensagem(&p, {u"Atenção"_s, Icone::Aviso, e.mensagem()});
        return;
    }
    janela->exec();
}

} // namespace

QList<BotaoDaBarra> barraDeBotoes() {
    const QString geracao = u"Geração"_s;
    const QString parametros = u"Parâmetros"_s;
    return {
        {geracao, u"Gerador XML"_s, [](TFrmPrincipalZENTA2018& p) { p.abrirGerador(); }},
        {geracao, u"Log de Erros"_s, [](TFrmPrincipalZENTA2018& p) { p.logDeErros(); }, true},
        {geracao, u"Publ. RGF/RREO"_s, abrirModal<TFrmPublicacao>},
        {parametros, u"Tipo Unid.Orçam."_s, abrirModal<TFrmUnidOrc>},
        {parametros, u"Tipo Conta Banc."_s, abrirModal<TFrmContaBancaria>},
        {parametros, u"Vinculo TCE/TO"_s, abrirModal<TFrmVinculo>},
        {parametros, u"Cad. Vinculo"_s, abrirModal<TFrmCadVinculo>},
        {parametros, u"Tipo Ficha Extra"_s, abrirModal<TFrmExtra>},
        {parametros, u"Receitas Deduç."_s, abrirModal<TFrmReceitaDed>},
        {parametros, u"Org/Unid. Receitas"_s, abrirModal<TFEntidadeCODLO>},
        {parametros, u"Configurações"_s, abrirModal<TFrmConfigTCE>},
        {parametros, u"Liquidação TCE"_s, abrirModal<TFrmLiqTCE>},
    };
}

} // namespace duduv::parametros
