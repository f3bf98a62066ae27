#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPaintEvent>
#include <QWidget>

#include "qt/after_first_frame.h"

namespace velbrano {
namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The task waits for the first frame, runs once, and the window still paints that frame and
// every later one itself.
TEST(AfterFirstFrame, RunsOnceAfterTheFirstFrameWhichTheWindowStillPaints)
{
    CountingWidget window;
    window.resize(64, 48);
    int runs = 0;
    int paintsWhenRun = -1;
    const AfterFirstFrame after(window, [&] {
        ++runs;
        paintsWhenRun = window.paints;
    });
    EXPECT_EQ(runs, 0);

    window.show();
    QDeadlineTimer deadline(5000);
    while (runs == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(runs, 1) << "the task did not run after the first frame";
    EXPECT_EQ(paintsWhenRun, 1);

    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window.paints, 2);
}

} // namespace
} // namespace velbrano
