/*
 * Holds Qt log messages while a handler of its own is installed, then replays them to the previous
 * handler or drops them. During start-up everything but a fatal message is held;
 * AskHoldingQtMessages holds only while its question runs and passes messages on only when it
 * answers true. PassOnStartUpMessages takes the handler HoldStartUpMessages returned.
 */
#include "qt/held_qt_messages.h"

#include <cstdio>
#include <utility>

#include "qt/leave.h"

namespace velbrano {

void HeldQtMessages::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    m_messages.push_back({type, context.category, text});
}

void HeldQtMessages::passOn()
{
    // Taken out first, so the held list is empty once replayed.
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

HeldQtMessages heldWhileStarting;

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldWhileStarting.hold(type, context, text);
        return;
    }
    // A fatal message cannot wait: it says whether no display was named at all, then ends the
    // program with status 1.
    const bool noneNamed = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    std::fputs(noneNamed ? "velbrano: nessuno schermo: il gioco si apre solo in un desktop grafico "
                           "(né DISPLAY né WAYLAND_DISPLAY sono impostate)\n"
                         : "velbrano: lo schermo non si apre: il gioco si apre solo in un desktop "
                           "grafico raggiungibile\n",
               stderr);
    Leave(1);
}

} // namespace

QtMessageHandler HoldStartUpMessages() { return qInstallMessageHandler(HoldWhileStarting); }

void PassOnStartUpMessages(QtMessageHandler previous)
{
    // Restores the handler before replaying, so the held messages reach it rather than being held
    // again.
    qInstallMessageHandler(previous);
    heldWhileStarting.passOn();
}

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
