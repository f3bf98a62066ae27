#include "qt/application_names.h"

#include <QGuiApplication>

namespace velbrano {

void NameTheApplication()
{
    // The display name is left unset: it then reads as the application name, and a display
    // name set here would be added to the window's title on X11 ("Form1 — Velbrano"), while the
    // title is "Form1" alone.
    QCoreApplication::setApplicationName(QStringLiteral("Velbrano"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velbrano"));
}

} // namespace velbrano
