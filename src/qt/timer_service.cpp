#include "qt/timer_service.h"

namespace velbrano {

namespace {

constexpr std::array<TimerId, 3> kIds = {TimerId::Gioca, TimerId::Tempo, TimerId::Riprendi};

} // namespace

QtTimerService::QtTimerService(QObject* parent) : QObject(parent)
{
    for (std::size_t i = 0; i < kIds.size(); ++i) {
        QTimer& t = m_timers[i];
        // The countdown is a second per circle: a coarse timer may be 5% late on each.
        t.setTimerType(Qt::PreciseTimer);
        const TimerId id = kIds[i];
        connect(&t, &QTimer::timeout, this, [this, id] { emit ticked(id); });
    }
}

QTimer& QtTimerService::timer(TimerId id) { return m_timers[static_cast<std::size_t>(id)]; }

const QTimer& QtTimerService::timer(TimerId id) const { return m_timers[static_cast<std::size_t>(id)]; }

void QtTimerService::timerChanged(TimerId id, bool enabled, int intervalMs)
{
    QTimer& t = timer(id);
    if (enabled)
        t.start(intervalMs); // a running timer starts its interval again from now
    else
        t.stop();
}

bool QtTimerService::isRunning(TimerId id) const { return timer(id).isActive(); }

int QtTimerService::interval(TimerId id) const { return timer(id).interval(); }

Qt::TimerType QtTimerService::timerType(TimerId id) const { return timer(id).timerType(); }

} // namespace velbrano
