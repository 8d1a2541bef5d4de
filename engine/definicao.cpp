/*
 * Implements the lookups behind a file's declaration. A Linha answers column values from its query
 * row when it has one, else from a map of computed values, and passes context and logging on to
 * its generator. A Fonte yields an element's raw value through its function when one is set, else
 * through its column. A Definicao turns its elements, in order, into the layout, and finds an
 * element's position by name.
 */
#include "definicao.h"

#include "db/consulta.h"
#include "gerador.h"
#include "sicapxml.h"

using namespace Qt::StringLiterals;

namespace duduv {

// A Linha built on a query always reads the query. One built on a map gives an empty string for a
// column the map lacks, since QHash::value returns a default QString.
QString Linha::texto(QStringView coluna) const {
    if (m_consulta)
        return m_consulta->texto(coluna);
    return m_valores->value(coluna.toString());
}

const Consulta& Linha::consulta() const {
    if (!m_consulta)
        throw Erro(u"A linha não vem de uma consulta."_s);
    return *m_consulta;
}

const Contexto& Linha::ctx() const {
    return m_g.ctx;
}

void Linha::LOG(QStringView tipo, const QString& problema, const QString& correcao) const {
    m_g.LOG(tipo, problema, correcao);
}

std::optional<QString> Fonte::valor(const Linha& linha) const {
    if (m_funcao)
        return m_funcao(linha);
    return linha.texto(m_coluna);
}

Fonte constante(QString valor) {
    return Fonte([v = std::move(valor)](const Linha&) { return v; });
}

Campo Elemento::campo() const {
    if (largura == kInteiro)
        return Campo(nome, 0, TipoCampo::Inteiro, rotulo);
    return Campo(nome, largura, TipoCampo::Texto, rotulo);
}

QString Definicao::registro() const {
    return nomeDoRegistro(arquivo);
}

Layout Definicao::layout() const {
    Layout l;
    l.reserve(elementos.size());
    for (const Elemento& e : elementos)
        l.append(e.campo());
    return l;
}

int Definicao::indice(QStringView elemento) const {
    for (int i = 0; i < elementos.size(); ++i)
        if (elementos[i].nome == elemento)
            return i;
    return -1;
}

} // namespace duduv
