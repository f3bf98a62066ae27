#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "qt/screen_info.h"

namespace velbrano {
namespace {

// The screen's size reaches the game in twips, 15 to a pixel, so a 768-pixel screen is the
// design's 11520 and is not scaled.
TEST(QtScreenInfo, GivesThePrimaryScreenInTwips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QtScreenInfo info;
    EXPECT_EQ(info.widthTwips(), 15.0f * static_cast<float>(screen->geometry().width()));
    EXPECT_EQ(info.heightTwips(), 15.0f * static_cast<float>(screen->geometry().height()));
}

} // namespace
} // namespace velbrano
