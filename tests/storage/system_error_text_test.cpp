#include "storage/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace velbrano {
namespace {

// The system's reasons are told in Italian, whichever way the error reached us.
TEST(SystemErrorText, TellsTheReasonInItalian)
{
    EXPECT_EQ(SystemErrorText(EISDIR), "è una cartella");
    EXPECT_EQ(SystemErrorText(std::make_error_code(std::errc::permission_denied)), "permesso negato");
#ifndef _WIN32
    EXPECT_EQ(SystemErrorText(std::error_code(ENOENT, std::system_category())), "file o cartella inesistente");
#endif
}

} // namespace
} // namespace velbrano
