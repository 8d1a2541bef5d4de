#pragma once

#include "engine/gerador.h"

// The fiscal targets of the budget guidelines law, read from the installation's
// "LDOMETAS.XML" in the data folder.
namespace duduv::geradores {

const Definicao& MetasFiscaisAnexoI();

inline const QString kMetasFiscais = QStringLiteral("LDOMETAS.XML");

} // namespace duduv::geradores
