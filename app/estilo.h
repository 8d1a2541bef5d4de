#pragma once

#include <QColor>

class QLabel;
class QWidget;
class QString;

// The colours every window of the program uses.
namespace duduv::estilo {

inline const QColor kFundo{0xEC, 0xE9, 0xD8};           // window and panel background
inline const QColor kLinhaImpar{0xEF, 0xEF, 0xE6};      // grid row with odd record number
inline const QColor kLinhaPar{0xF7, 0xF7, 0xEF};        // grid row with even record number
inline const QColor kDestaque{0xF7, 0xDE, 0x9C};        // selected or focused grid cell
inline const QColor kEntradaConsulta{0xE8, 0xE8, 0xE8}; // input in browse state
inline const QColor kEntradaInvalida{0xFF, 0xE0, 0xE0}; // input whose value is not valid yet
inline const QColor kTituloInicio{0x40, 0x80, 0x80};    // title panel gradient
inline const QColor kTituloFim{0x53, 0xA6, 0xA7};

// The title panel at the top of a window: bold white text on the teal gradient.
QLabel* painelTitulo(const QString& texto, QWidget* pai);

} // namespace duduv::estilo
