#pragma once
#include <QString>

class QWidget;

namespace velbrano {

// Whether an error may be shown in a dialog: not on the offscreen platform, where nobody could
// close it, nor when VELBRANO_NO_DIALOGS is set (scripted runs).
bool DialogsAllowed();

// Tells the player about an error that ends the program: one line on standard error and, where
// dialogs are allowed, a critical message box titled "Velbrano".
void ReportFatalError(const QString& message, QWidget* parent = nullptr);

} // namespace velbrano
