/*
 * Implements FileCalls as thin forwarders to the Windows or POSIX calls, and holds the
 * process-wide pointer through which the storage code reaches them. Calls() returns whichever
 * object SetFileCalls last installed. By default that is the static real one, so nothing has to be
 * set up before a load or a save.
 */
#include "storage/file_calls.h"

#ifndef _WIN32
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace velbrano {

#ifdef _WIN32
HANDLE FileCalls::createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)
{
    return ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
BOOL FileCalls::readFile(HANDLE file, void* buffer, DWORD size, DWORD* done)
{
    return ::ReadFile(file, buffer, size, done, nullptr);
}
BOOL FileCalls::writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* done)
{
    return ::WriteFile(file, buffer, size, done, nullptr);
}
BOOL FileCalls::flushFileBuffers(HANDLE file) { return ::FlushFileBuffers(file); }
BOOL FileCalls::closeHandle(HANDLE handle) { return ::CloseHandle(handle); }
BOOL FileCalls::moveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags) { return ::MoveFileExW(from, to, flags); }
BOOL FileCalls::deleteFile(const wchar_t* path) { return ::DeleteFileW(path); }
#else
int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileCalls::write(int fd, const void* buffer, size_t size) { return ::write(fd, buffer, size); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::close(int fd) { return ::close(fd); }
int FileCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::syncfs(int fd)
{
#ifdef __linux__
    // syncfs flushes only the file system that holds fd. Elsewhere, sync flushes every file system
    // and reports no error, so 0 is returned.
    return ::syncfs(fd);
#else
    (void)fd;
    ::sync();
    return 0;
#endif
}
#endif

namespace {

FileCalls g_realCalls;
FileCalls* g_calls = &g_realCalls;

} // namespace

FileCalls& Calls() { return *g_calls; }
// Passing nullptr restores the real calls, so a test can undo its swap without keeping the old
// pointer.
void SetFileCalls(FileCalls* calls) { g_calls = calls ? calls : &g_realCalls; }

} // namespace velbrano
