#include <gtest/gtest.h>

#include <optional>

#include <QByteArray>
#include <QString>

#include "qt/fatal_error.h"

namespace velbrano {
namespace {

// Sets or clears VELBRANO_NO_DIALOGS for one case, and puts back what was there.
class NoDialogsVariable {
public:
    explicit NoDialogsVariable(bool set)
    {
        if (qEnvironmentVariableIsSet(kName))
            m_before = qgetenv(kName);
        if (set)
            qputenv(kName, "1");
        else
            qunsetenv(kName);
    }
    ~NoDialogsVariable()
    {
        if (m_before)
            qputenv(kName, *m_before);
        else
            qunsetenv(kName);
    }
    NoDialogsVariable(const NoDialogsVariable&) = delete;
    NoDialogsVariable& operator=(const NoDialogsVariable&) = delete;

private:
    static constexpr const char* kName = "VELBRANO_NO_DIALOGS";
    std::optional<QByteArray> m_before;
};

// A player on a desktop sees the error in a dialog; a scripted run or a platform where nobody
// could close one gets the line on standard error alone.
TEST(DialogsAllowed, OnlyOnARealDesktopAndNotInScriptedRuns)
{
    struct Case {
        const char* platform;
        bool noDialogsSet;
        bool allowed;
    };
    const Case cases[] = {
        {"xcb", false, true},       {"wayland", false, true},  {"windows", false, true},
        {"offscreen", false, false}, {"minimal", false, false}, {"xcb", true, false},
        {"wayland", true, false},
    };
    for (const Case& c : cases) {
        const NoDialogsVariable variable(c.noDialogsSet);
        EXPECT_EQ(DialogsAllowed(QString::fromLatin1(c.platform)), c.allowed)
            << c.platform << (c.noDialogsSet ? " with" : " without") << " VELBRANO_NO_DIALOGS";
    }
}

} // namespace
} // namespace velbrano
