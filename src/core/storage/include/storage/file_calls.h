#pragma once
#ifndef _WIN32
#include <sys/types.h>

namespace velbrano {

// The system calls through which the saved files are read, written and copied. The game uses
// the real ones; a test puts a subclass in their place to make any one of them fail the way a
// disk does (an error, or a write that takes only part of its bytes).
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* buffer, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int syncfs(int fd); // where there is no syncfs, a sync of everything
};

// The calls in use.
FileCalls& Calls();

// Puts calls in place of the real ones (nullptr: the real ones again). For tests; not for use
// while a load or a save is running.
void SetFileCalls(FileCalls* calls);

} // namespace velbrano
#endif
