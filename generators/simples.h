#pragma once

#include "engine/gerador.h"

namespace duduv::geradores {

// The exercise year, as the statements read it.
inline const QString kExercicio = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

// A generator whose file, record set and layout are fixed; it supplies only how its
// records are filled.
class GeradorSimples : public Gerador {
public:
    GeradorSimples(QString arquivo, QString conjunto, const Layout& layout)
        : m_arquivo(std::move(arquivo)), m_conjunto(std::move(conjunto)), m_layout(layout) {}
    QString arquivo() const override { return m_arquivo; }
    QString conjunto() const override { return m_conjunto; }
    const Layout& layout() const override { return m_layout; }

private:
    QString m_arquivo, m_conjunto;
    const Layout& m_layout;
};

} // namespace duduv::geradores
