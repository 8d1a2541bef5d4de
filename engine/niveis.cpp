// Classification levels and the revenue look-ups of the generation module.
#include "db/sqlvalor.h"
#include "gerador.h"
#include "valores.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

struct Grupo {
    int inicio; // 1-based position
    int tamanho;
};

// The level is the number of the last non-zero group; a group beyond the end of a
// shorter code is empty, which counts as non-zero.
QString nivel(QStringView codigo, const std::vector<Grupo>& grupos) {
    auto zero = [&](const Grupo& g) {
        const qsizetype i = g.inicio - 1;
        const QStringView v = i < codigo.size() ? codigo.sliced(i).left(g.tamanho) : QStringView();
        return v == (g.tamanho == 1 ? u"0" : u"00");
    };
    const int n = static_cast<int>(grupos.size());
    for (int k = 0; k < n; ++k) {
        if (zero(grupos[k]))
            continue;
        bool restoZero = true;
        for (int j = k + 1; j < n && restoZero; ++j)
            restoZero = zero(grupos[j]);
        if (restoZero)
            return QString::number(k + 1).rightJustified(2, u'0');
    }
    return {};
}

const std::vector<Grupo> kGruposReceita = {{1, 1}, {2, 1},  {3, 1},  {4, 1},  {6, 2},
                                           {9, 2}, {12, 2}, {15, 2}, {18, 2}, {21, 2}};
const std::vector<Grupo> kGruposDespesa = {{1, 1},  {3, 1},  {5, 2},  {8, 2}, {11, 2},
                                           {14, 2}, {17, 2}, {20, 2}, {23, 2}};
// Prefix length, by level, that the accounts below a revenue account share.
const int kPrefixoReceita[] = {1, 2, 3, 4, 8, 11, 14, 17, 20, 23};

} // namespace

QString TdmGerador::NIVEL_RECEITA(QStringView codigo) {
    return nivel(codigo.left(22), kGruposReceita);
}

QString TdmGerador::NIVEL_REUBRICA_DESPESA(QStringView codigo) {
    return nivel(codigo, kGruposDespesa);
}

void TdmGerador::carregarReceitas() {
    Consulta q =
        m_dm.consultar(u"SELECT  SUBSTRING(CODRE FROM 1 FOR 22) AS CODRE, NOMRE, TIPO\r\nFROM  RECTAB"_s);
    m_cdsREC.clear();
    for (; !q.fim(); q.proximo()) {
        // As the cached record set holds them: code 25, name 60, type 1 characters.
        const QString codigo = q.texto(u"CODRE").left(25);
        if (!m_cdsREC.contains(codigo))
            m_cdsREC.insert(codigo, {q.texto(u"NOMRE").left(60), q.texto(u"TIPO").left(1)});
    }
}

QString TdmGerador::RETORNA_NOME_RECEITA(QStringView codigo) {
    if (m_cdsREC.isEmpty())
        carregarReceitas();
    const auto it = m_cdsREC.constFind(codigo.left(22).toString());
    if (it == m_cdsREC.cend())
        return u"NÃO ENCONTRADO"_s;
    return Ret(u"S", it->nome, 255);
}

QString TdmGerador::RETORNA_TIPO_RECEITA(QStringView codigo) {
    if (m_cdsREC.isEmpty())
        carregarReceitas();
    const auto it = m_cdsREC.constFind(codigo.left(22).toString());
    return it == m_cdsREC.cend() ? u"S"_s : it->tipo;
}

bool TdmGerador::SINTETICA_COM_FILHOS(QStringView codigo, QStringView nivelTexto) {
    const int n = nivelTexto.trimmed().toInt();
    if (n < 1 || n > 10)
        return false; // only levels 1 to 10 have accounts below
    const QString prefixo = codigo.left(kPrefixoReceita[n - 1]).toString();
    // Filtering the whole list per account is quadratic over a large chart: the analytic
    // accounts, sorted by code once per change of the list, give the rows the filter keeps as
    // the range of codes that start with the prefix. The filter stays on cdsVer as before.
    cdsVer.gravar();
    if (m_versaoAnaliticasVer != cdsVer.versao()) {
        m_analiticasVer.clear();
        for (qsizetype i = 0; i < cdsVer.quantidade(); ++i) {
            const LinhaCds l(cdsVer, i);
            if (l.texto(u"TIPO") == u"A"_s)
                m_analiticasVer.emplace_back(l.texto(u"CODRE"), i);
        }
        std::sort(m_analiticasVer.begin(), m_analiticasVer.end());
        m_versaoAnaliticasVer = cdsVer.versao();
    }
    std::vector<qsizetype> linhas;
    for (auto it = std::lower_bound(m_analiticasVer.begin(), m_analiticasVer.end(), std::pair(prefixo, qsizetype{-1}));
         it != m_analiticasVer.end() && it->first.startsWith(prefixo); ++it)
        linhas.push_back(it->second);
    std::sort(linhas.begin(), linhas.end());
    cdsVer.filtrar(
        [prefixo](const LinhaCds& l) {
            return l.texto(u"CODRE").startsWith(prefixo) && l.texto(u"TIPO") == u"A"_s;
        },
        std::move(linhas));
    return cdsVer.visiveis() > 0;
}

} // namespace duduv
