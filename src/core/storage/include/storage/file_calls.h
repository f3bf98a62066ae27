#pragma once
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/types.h>
#endif

namespace velbrano {

// The system calls through which the saved files are read, written and copied. The game uses
// the real ones; a test puts a subclass in their place to make any one of them fail the way a
// disk does (an error, or a write that takes only part of its bytes or none).
class FileCalls {
public:
    virtual ~FileCalls() = default;
#ifdef _WIN32
    // CreateFileW with no security attributes, template or flags beyond FILE_ATTRIBUTE_NORMAL.
    virtual HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition);
    virtual BOOL readFile(HANDLE file, void* buffer, DWORD size, DWORD* done);
    virtual BOOL writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* done);
    virtual BOOL flushFileBuffers(HANDLE file);
    virtual BOOL closeHandle(HANDLE handle);
    virtual BOOL moveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags);
    virtual BOOL deleteFile(const wchar_t* path);
#else
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* buffer, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int syncfs(int fd); // where there is no syncfs, a sync of everything
#endif
};

// The calls in use.
FileCalls& Calls();

// Puts calls in place of the real ones (nullptr: the real ones again). For tests; not for use
// while a load or a save is running.
void SetFileCalls(FileCalls* calls);

} // namespace velbrano
