#include "storage/read_whole_file.h"

#include <cerrno>

#include "storage/file_calls.h"
#include "storage/native_path.h"
#include "storage/system_error_text.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace velbrano {

std::string ReadWholeFile(const std::string& path, std::string_view purpose)
{
    const std::string opening = "non si può aprire" + std::string(purpose) + ": ";
    const std::string reading = "non si può leggere" + std::string(purpose) + ": ";
    std::string content;
#ifdef _WIN32
    // The share flags let other handles open the file for reading, writing or deletion while it is
    // being read.
    const HANDLE file = Calls().createFile(PathFromUtf8(path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        throw LoadError(path, 0, opening + WindowsErrorText(::GetLastError()));
    char buffer[8192];
    for (;;) {
        DWORD got = 0;
        if (!Calls().readFile(file, buffer, sizeof buffer, &got)) {
            // The error code is taken before closeHandle, which could overwrite it.
            const DWORD err = ::GetLastError();
            Calls().closeHandle(file);
            throw LoadError(path, 0, reading + WindowsErrorText(err));
        }
        if (got == 0)
            break;
        content.append(buffer, got);
    }
    // Everything is read: a failed close of a file only read loses nothing.
    Calls().closeHandle(file);
#else
    int fd = -1;
    // open is retried while a signal interrupts it (EINTR); any other failure throws.
    do
        fd = Calls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw LoadError(path, 0, opening + SystemErrorText(errno));
    char buffer[8192];
    for (;;) {
        const ssize_t got = Calls().read(fd, buffer, sizeof buffer);
        // An interrupted read is retried. A read that returns fewer bytes than asked just loops
        // for the rest.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // errno is saved before close, which may change it.
            const int err = errno;
            Calls().close(fd);
            throw LoadError(path, 0, reading + SystemErrorText(err));
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    // Everything is read: a failed close of a file only read loses nothing.
    Calls().close(fd);
#endif
    return content;
}

} // namespace velbrano
