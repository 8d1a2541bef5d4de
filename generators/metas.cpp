// The fiscal targets of Annex I of the budget guidelines law: "MetaFiscalAnexoI.xml".
#include "metas.h"

#include "db/instalacao.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// The targets by their key in the file, in the file's order of elements.
const std::pair<const char16_t*, const char16_t*> kMetas[] = {
    {u"metaReceitaAnual", u"1"},   {u"receitaPrimaria", u"2"},          {u"metaDespesaAnual", u"3"},
    {u"despesaPrimaria", u"4"},    {u"resultadoPrimario", u"5"},        {u"resultadoNominal", u"6"},
    {u"dividaPublicaConsolidada", u"7"}, {u"dividaConsolidadaLiquida", u"8"},
};

QList<Elemento> elementosDasMetas() {
    QList<Elemento> e;
    for (const auto& [elemento, chave] : kMetas)
        e.append({QString::fromUtf16(elemento), 15, u'V', 2, QString::fromUtf16(chave)});
    return e;
}

// Each key's target as the file writes it, read as an exact decimal by the layout; a key
// the file lacks, or no file at all, gives none, that is "0.00".
QHash<QString, QString> metasDoArquivo(TdmGerador& g) {
    QHash<QString, QString> metas;
    const QString arquivo = Instalacao::localizarArquivo(g.dm().instalacao().RetornaCaminho(u"D"), kMetasFiscais);
    if (!QFileInfo::exists(arquivo))
        return metas;
    const Cds tabela = Cds::carregar(arquivo);
    if (!tabela.temCampo(u"COD") || !tabela.temCampo(u"VCRRA"))
        throw Erro(u"Arquivo "_s + QDir::toNativeSeparators(arquivo) +
                   u" inválido: faltam os campos COD e VCRRA das metas fiscais."_s);
    for (qsizetype i = 0; i < tabela.quantidade(); ++i) {
        const LinhaCds linha(tabela, i);
        const QString chave = linha.texto(u"COD");
        if (!metas.contains(chave))
            metas.insert(chave, linha.texto(u"VCRRA"));
    }
    return metas;
}

const Definicao kMetasFiscaisAnexoI{
    .gerador = u"MetasFiscaisAnexoI"_s,
    .arquivo = u"MetaFiscalAnexoI.xml"_s,
    .conjunto = u"MetasFiscaisAnexoI"_s,
    .elementos = elementosDasMetas(),
    .preencher =
        [](TdmGerador& g, Cds& cds) {
            const QHash<QString, QString> metas = metasDoArquivo(g);
            g.acrescentar(cds, MetasFiscaisAnexoI(), Linha(g, metas, cds));
            return !g.ctx.cancelar;
        },
};

} // namespace

const Definicao& MetasFiscaisAnexoI() {
    return kMetasFiscaisAnexoI;
}

} // namespace duduv::geradores
