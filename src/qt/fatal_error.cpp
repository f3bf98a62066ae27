#include "qt/fatal_error.h"

#include <cstdio>

#include <QGuiApplication>
#include <QMessageBox>

namespace velbrano {

bool DialogsAllowed(const QString& platform)
{
    if (qEnvironmentVariableIsSet("VELBRANO_NO_DIALOGS"))
        return false;
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void ReportFatalError(const QString& message, QWidget* parent)
{
    // One line, so a log or a script reads the whole error in one place.
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "velbrano: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    if (DialogsAllowed(QGuiApplication::platformName()))
        QMessageBox::critical(parent, QStringLiteral("Velbrano"), message);
}

} // namespace velbrano
