#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "qt/timer_service.h"

namespace velbrano {
namespace {

// Runs the event loop until the condition holds or the deadline passes.
template <class Condition>
bool WaitFor(Condition condition, int deadlineMs = 5000)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// Enabling a timer starts it with its interval and its ticks name it; disabling stops it.
TEST(QtTimerService, EnabledTimersTickUntilDisabled)
{
    QtTimerService timers;
    std::vector<TimerId> ticks;
    QObject::connect(&timers, &QtTimerService::ticked, [&](TimerId id) { ticks.push_back(id); });

    timers.timerChanged(TimerId::Riprendi, true, 5);
    EXPECT_TRUE(timers.isRunning(TimerId::Riprendi));
    EXPECT_EQ(timers.interval(TimerId::Riprendi), 5);
    EXPECT_FALSE(timers.isRunning(TimerId::Gioca));
    EXPECT_FALSE(timers.isRunning(TimerId::Tempo));
    ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 2; })) << "no tick within the deadline";
    for (const TimerId id : ticks)
        EXPECT_EQ(id, TimerId::Riprendi);

    timers.timerChanged(TimerId::Riprendi, false, 5);
    EXPECT_FALSE(timers.isRunning(TimerId::Riprendi));
}

// Enabling a running timer again starts it afresh with the interval given: a long wait
// already under way does not delay the new tick.
TEST(QtTimerService, EnablingARunningTimerRestartsIt)
{
    QtTimerService timers;
    int ticks = 0;
    QObject::connect(&timers, &QtTimerService::ticked, [&](TimerId) { ++ticks; });
    timers.timerChanged(TimerId::Tempo, true, 60000);
    timers.timerChanged(TimerId::Tempo, true, 10);
    EXPECT_TRUE(WaitFor([&] { return ticks > 0; })) << "the restarted timer did not tick";
}

// Every timer is a precise one: a coarse timer may be late by 5% of its interval, and the
// countdown would lose a fifth of a second over its four circles.
TEST(QtTimerService, EveryTimerIsPrecise)
{
    const QtTimerService timers;
    for (const TimerId id : {TimerId::Gioca, TimerId::Tempo, TimerId::Riprendi})
        EXPECT_EQ(timers.timerType(id), Qt::PreciseTimer) << static_cast<int>(id);
}

} // namespace
} // namespace velbrano
