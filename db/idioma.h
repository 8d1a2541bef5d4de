#pragma once

namespace duduv {

// Qt's own texts (dialog buttons, menus, tool tips) in Brazilian Portuguese, from the
// translations the platform installs (Debian's qt6-translations-l10n); the default locale
// becomes pt_BR. False when the translation is not installed (the texts stay English).
// Needs the application object.
bool carregarIdiomaDoQt();

} // namespace duduv
