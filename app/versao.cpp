#include "versao.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace duduv {

QString VersaoArquivo() {
    QStringList partes = QStringLiteral(DUDUV_VERSAO).split(u'.');
    while (partes.size() < 4)
        partes << u"0"_s;
    return partes.mid(0, 4).join(u'.');
}

} // namespace duduv
