#include "qt/held_qt_messages.h"

#include <utility>

namespace velbrano {

void HeldQtMessages::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    m_messages.push_back({type, context.category, text});
}

void HeldQtMessages::passOn()
{
    const std::vector<Message> messages = std::exchange(m_messages, {});
    for (const Message& m : messages)
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
}

void HeldQtMessages::drop() { m_messages.clear(); }

} // namespace velbrano
