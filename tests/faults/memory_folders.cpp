#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A kill or a failed call shows what a process leaves in its folder, not what the disk keeps
// after a power cut, so these tests work in memory where a memory file system is mounted: on
// a shared machine every fsync would otherwise wait for everybody else's writes. A TMPDIR
// given by whoever runs them is kept (TMPDIR=/var/tmp runs them on the disk).
class MemoryFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
#ifdef __linux__
        std::error_code ec;
        const char* given = std::getenv("TMPDIR");
        if ((!given || !*given) && std::filesystem::is_directory("/dev/shm", ec))
            ::setenv("TMPDIR", "/dev/shm", 1);
#elif defined(_WIN32)
        // Under Wine the same memory file system is Z:\dev\shm; a real Windows has none.
        std::error_code ec;
        if (::GetProcAddress(::GetModuleHandleW(L"ntdll"), "wine_get_version") &&
            std::filesystem::is_directory(L"Z:\\dev\\shm", ec))
            ::SetEnvironmentVariableW(L"TMP", L"Z:\\dev\\shm");
#endif
    }
};

[[maybe_unused]] ::testing::Environment* const kMemoryFolders =
    ::testing::AddGlobalTestEnvironment(new MemoryFolders);

} // namespace
