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

// Asks the question with Qt's messages held back: they are passed on, as Qt wrote them, only
// when the answer is yes. The message handler in place before is in place again after.
bool AskHoldingQtMessages(const std::function<bool()>& question);

} // namespace velbrano
