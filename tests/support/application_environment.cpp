#include <gtest/gtest.h>

#include <QApplication>

#include "qt/design_fonts.h"

namespace {

// One QApplication for the whole test program, made before the first test and gone after the
// last, with the design's fonts registered as the program registers them. Widgets need it;
// run by hand, the tests still draw offscreen without a display.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = new QApplication(m_argc, m_argv);
        const QStringList failed = velbrano::RegisterDesignFonts(velbrano::DesignFontsFolder());
        EXPECT_TRUE(failed.isEmpty()) << "fonts that did not load: " << failed.join(", ").toStdString();
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    int m_argc = 1;
    char m_name[15] = "velbrano_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_app = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
