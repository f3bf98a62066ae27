#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <QLoggingCategory>

#include "qt/held_qt_messages.h"

namespace velbrano {
namespace {

Q_LOGGING_CATEGORY(lcProbe, "velbrano.probe")

// What reached the terminal's message handler: type, category and text.
using Written = std::tuple<QtMsgType, std::string, std::string>;
std::vector<Written> written;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    written.emplace_back(type, context.category ? context.category : "", text.toStdString());
}

// Qt's messages written while the question is asked (as the sound players ask for an output)
// reach the terminal as Qt wrote them, category and all, only on a yes; either way the
// terminal's handler is in place again afterwards.
TEST(AskHoldingQtMessages, PassesQtsMessagesOnOnlyOnAYes)
{
    for (const bool exists : {true, false}) {
        written.clear();
        const QtMessageHandler terminal = qInstallMessageHandler(Record);
        const bool answer = AskHoldingQtMessages([exists] {
            qCWarning(lcProbe, "no server");
            qCDebug(lcProbe, "connecting");
            return exists;
        });
        qWarning("afterwards");
        qInstallMessageHandler(terminal);

        EXPECT_EQ(answer, exists);
        std::vector<Written> expected;
        if (exists)
            expected = {{QtWarningMsg, "velbrano.probe", "no server"}, {QtDebugMsg, "velbrano.probe", "connecting"}};
        expected.emplace_back(QtWarningMsg, "default", "afterwards");
        EXPECT_EQ(written, expected) << (exists ? "with" : "without") << " an output";
    }
}

} // namespace
} // namespace velbrano
