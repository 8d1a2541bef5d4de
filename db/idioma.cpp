/*
 * Makes pt_BR the default locale and installs Qt's "qt" translation for it, owned by the
 * application object; a translator that fails to load is deleted and the function returns false.
 */
#include "idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace duduv {

bool carregarIdiomaDoQt() {
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(brasil, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

} // namespace duduv
