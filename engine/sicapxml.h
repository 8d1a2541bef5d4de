#pragma once

#include <QIODevice>
#include <QString>

namespace duduv {

class Cds;

// The bytes of a SICAP file: the declaration line, the root element "Sicap", one record
// element per visible row, one element per field in layout order, one element per line,
// no indentation, CR LF, Windows-1252. Every field is written, also when empty, except the
// elements a file's rules leave out when empty. "&", "<" and ">" are escaped in element
// text so the file is always well-formed.
//
// Returns false as soon as *cancelar becomes true (the output is then incomplete); raises
// Erro when the device refuses to write.
bool escreverSicap(QIODevice& saida, const QString& nomeRegistro, const Cds& cds,
                   const QStringList& omitirVazios = {}, const bool* cancelar = nullptr);

// The record element name of a file name: every ".xml" and ".XML" removed.
QString nomeDoRegistro(const QString& arquivo);

} // namespace duduv
