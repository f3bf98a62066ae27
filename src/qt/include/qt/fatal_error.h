#pragma once
#include <QString>

class QWidget;

namespace velbrano {

// Whether an error may be shown in a dialog on the given Qt platform: not offscreen, where nobody
// could close it, nor when VELBRANO_NO_DIALOGS is set (scripted runs).
bool DialogsAllowed(const QString& platform);

// Tells the player about an error that ends the program: one line on standard error and, where
// dialogs are allowed, a critical message box titled "Velbrano".
void ReportFatalError(const QString& message, QWidget* parent = nullptr);

} // namespace velbrano
