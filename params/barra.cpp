#include "barra.h"

using namespace Qt::StringLiterals;

namespace duduv::parametros {

QList<BotaoDaBarra> barraDeBotoes() {
    const QString geracao = u"Geração"_s;
    const QString parametros = u"Parâmetros"_s;
    return {
        {geracao, u"Gerador XML"_s, [](TFrmPrincipalZENTA2018& p) { p.abrirGerador(); }},
        {geracao, u"Log de Erros"_s, [](TFrmPrincipalZENTA2018& p) { p.logDeErros(); }, true},
        {geracao, u"Publ. RGF/RREO"_s},
        {parametros, u"Tipo Unid.Orçam."_s},
        {parametros, u"Tipo Conta Banc."_s},
        {parametros, u"Vinculo TCE/TO"_s},
        {parametros, u"Cad. Vinculo"_s},
        {parametros, u"Tipo Ficha Extra"_s},
        {parametros, u"Receitas Deduç."_s},
        {parametros, u"Org/Unid. Receitas"_s},
        {parametros, u"Configurações"_s},
        {parametros, u"Liquidação TCE"_s},
    };
}

} // namespace duduv::parametros
