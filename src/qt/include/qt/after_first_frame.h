#pragma once
#include <functional>
#include <utility>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace velbrano {

// Runs a task once, just after a window's first frame: the frame is sent to the screen as soon
// as its paint event returns, so a task posted from the paint event comes after it. The paint
// event itself goes on to the window untouched.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> task) : m_task(std::move(task))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_task);
        }
        return false;
    }

private:
    std::function<void()> m_task;
};

} // namespace velbrano
