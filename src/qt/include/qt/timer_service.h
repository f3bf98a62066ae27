#pragma once
#include <array>

#include <QObject>
#include <QTimer>

#include "engine/ports.h"

namespace velbrano {

// The three cycle timers TmrGioca, TmrTempo and TmrRiprendi as QTimers. The game enables and
// disables them; each timeout is announced by ticked(), which the window hands to the game.
class QtTimerService : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(QObject* parent = nullptr);

    void timerChanged(TimerId id, bool enabled, int intervalMs) override;

    bool isRunning(TimerId id) const;
    int interval(TimerId id) const;
    Qt::TimerType timerType(TimerId id) const;

signals:
    void ticked(velbrano::TimerId id);

private:
    QTimer& timer(TimerId id);
    const QTimer& timer(TimerId id) const;

    std::array<QTimer, 3> m_timers;
};

} // namespace velbrano
