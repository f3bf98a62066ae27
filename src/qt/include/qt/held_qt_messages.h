#pragma once
#include <functional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace velbrano {

// Qt's messages kept back for a while, then passed on as Qt wrote them, with the part of Qt
// that wrote each (`qt.core.plugin.factoryloader: ...`), or dropped.
class HeldQtMessages {
public:
    void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    // Writes every held message through the message handler now in place, and forgets them.
    void passOn();
    void drop();

private:
    struct Message {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    std::vector<Message> m_messages;
};

// Qt ends the program with abort() when it cannot open any window system, after lines of its
// own that do not say what to do. While the application is being made, Qt's messages are held
// back: a fatal one is replaced by one line of ours and status 1, the others are passed on.
// Returns the message handler in place before, which PassOnStartUpMessages puts back.
QtMessageHandler HoldStartUpMessages();
void PassOnStartUpMessages(QtMessageHandler previous);

// Asks the question with Qt's messages held back: they are passed on, as Qt wrote them, only
// when the answer is yes. The message handler in place before is in place again after.
bool AskHoldingQtMessages(const std::function<bool()>& question);

} // namespace velbrano
