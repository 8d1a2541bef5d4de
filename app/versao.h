#pragma once

#include <QString>

namespace duduv {

// The program's version as four numbers: major.minor.release.build.
QString VersaoArquivo();

} // namespace duduv
