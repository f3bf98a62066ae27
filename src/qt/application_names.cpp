#include "qt/application_names.h"

#include <QGuiApplication>

namespace velbrano {

void NameTheApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velbrano"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velbrano"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velbrano"));
}

} // namespace velbrano
