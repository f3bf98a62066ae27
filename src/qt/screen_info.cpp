#include "qt/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

#include "window/scene.h"

namespace velbrano {

namespace {

// With no screen at all the design size is assumed, so nothing is scaled.
QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

float QtScreenInfo::widthTwips() { return static_cast<float>(ScreenSize().width()) * kTwipsPerPixel; }

float QtScreenInfo::heightTwips() { return static_cast<float>(ScreenSize().height()) * kTwipsPerPixel; }

} // namespace velbrano
