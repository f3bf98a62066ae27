#pragma once
#include <QString>
#include <QStringList>

namespace velbrano {

// The folder of the Liberation faces the window is designed with: fonts\ beside the program on
// Windows, which has none of its own; fonts-liberation2's folder elsewhere.
QString DesignFontsFolder();

// Registers the four faces the window draws with (Liberation Sans and Serif, regular and bold)
// from `folder`, so that Qt draws these very files whatever else fontconfig offers under the
// same family names: Debian's older fonts-liberation, which desktops bring in, has another bold
// serif face. Returns the files that did not load.
QStringList RegisterDesignFonts(const QString& folder);

// Registers them from DesignFontsFolder(), with a warning on standard error for each that does
// not load: it only leaves Qt's nearest face, so it is worth a warning, no more.
void LoadDesignFonts();

} // namespace velbrano
