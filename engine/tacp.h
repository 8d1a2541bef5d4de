#pragma once

#include "cds.h"

#include <map>
#include <memory>

namespace duduv {

// The layout module: one record set per SICAP record kind, living for the whole program.
// A generator recreates its set from its layout at every run; the content stays in memory
// until the next run.
class TACP {
public:
    Cds& conjunto(const QString& nome) {
        auto& c = m_conjuntos[nome];
        if (!c)
            c = std::make_unique<Cds>(nome);
        return *c;
    }
    bool existe(const QString& nome) const { return m_conjuntos.count(nome) > 0; }

private:
    std::map<QString, std::unique_ptr<Cds>> m_conjuntos;
};

} // namespace duduv
