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

namespace {

HeldQtMessages heldWhileAsking;

void HoldWhileAsking(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    heldWhileAsking.hold(type, context, text);
}

} // namespace

bool AskHoldingQtMessages(const std::function<bool()>& question)
{
    const QtMessageHandler previous = qInstallMessageHandler(HoldWhileAsking);
    const bool answer = question();
    qInstallMessageHandler(previous);
    if (answer)
        heldWhileAsking.passOn();
    else
        heldWhileAsking.drop();
    return answer;
}

} // namespace velbrano
