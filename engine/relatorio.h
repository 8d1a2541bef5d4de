#pragma once

#include <QString>

namespace duduv {

// A printable report built by the engine; the window layer previews it, the command-line
// tool writes it as PDF.
class Relatorio {
public:
    virtual ~Relatorio() = default;
    virtual QString titulo() const = 0;
};

} // namespace duduv
