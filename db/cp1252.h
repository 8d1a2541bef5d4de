#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 is the code page of the accounting database, of the SICAP files and of the
// installation's INI files. Qt's own converters only cover it when built with ICU, so the
// 32 characters that differ from Latin-1 are mapped here.
namespace duduv::cp1252 {

// Characters the code page cannot hold become '?'.
QByteArray codificar(QStringView texto);
QString decodificar(QByteArrayView bytes);

// The text as it reads back after a round trip through the code page.
QString normalizar(QStringView texto);

bool representavel(char32_t c);

} // namespace duduv::cp1252
