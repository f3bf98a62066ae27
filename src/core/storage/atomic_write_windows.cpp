#include "storage/atomic_write.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "storage/file_calls.h"
#include "storage/native_path.h"
#include "storage/system_error_text.h"
#include "temporary_name.h"

namespace velbrano {

namespace {

// `what` is a view, so naming the step allocates nothing before GetLastError is read.
[[noreturn]] void ThrowSystemError(const std::string& path, std::string_view what, DWORD code)
{
    throw SaveError(path, std::string(what) + ": " + WindowsErrorText(code));
}

// Removes the temporary file unless the save got as far as moving it over the old one.
class TempFile {
public:
    TempFile() = default;
    ~TempFile()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            Calls().closeHandle(m_handle);
        if (!m_path.empty())
            Calls().deleteFile(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    void take(std::wstring path, HANDLE handle)
    {
        m_path = std::move(path);
        m_handle = handle;
    }
    const std::wstring& path() const { return m_path; }
    HANDLE handle() const { return m_handle; }
    bool close()
    {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        return Calls().closeHandle(handle) != 0;
    }
    void release() { m_path.clear(); }

private:
    std::wstring m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

namespace fs = std::filesystem;

bool ProcessHasEnded(DWORD process)
{
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!handle)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    ::CloseHandle(handle);
    return ended;
}

// A save stopped before its move leaves its temporary file behind. Those of processes that
// have ended are removed, so they do not pile up; another running game's are left alone. One
// that carries this very process's number was left by an earlier run that had the same number
// (Windows hands numbers out again soon): this process saves one file at a time, and each of
// its saves removes its own temporary file before it returns. Nothing here can fail the save.
void RemoveLeftTemporaryFiles(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto owner = TemporaryFileOwner(Utf8FromPath(it->path().filename()), name);
        if (owner && (*owner == ::GetCurrentProcessId() || ProcessHasEnded(static_cast<DWORD>(*owner))))
            Calls().deleteFile(it->path().c_str());
    }
}

// A saved file that is a link (a player who keeps the files elsewhere) is replaced where the
// link leads, so the link stays a link and the file it names gets the new bytes, as on Linux.
// The system's own path of the file opened is where it leads; with no file there yet (or a
// link to nothing), the file is written where it is named.
fs::path WhereItLeads(const fs::path& target)
{
    const HANDLE file = ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return target;
    std::wstring final(32768, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(file);
    if (n == 0 || n >= final.size())
        return target;
    final.resize(n);
    // "\\?\C:\..." is "C:\...", and "\\?\UNC\server\..." is "\\server\...".
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\", kLong = L"\\\\?\\";
    if (final.rfind(kUnc, 0) == 0)
        return L"\\\\" + final.substr(kUnc.size());
    if (final.rfind(kLong, 0) == 0)
        return final.substr(kLong.size());
    return final;
}

// An antivirus or an indexer often opens a fresh file for a moment, and the move then fails
// with a sharing violation or access denied: it is tried again for about a second, as mature
// Windows tools do. Returns 0, or the error of the last try.
constexpr ULONGLONG kReplaceRetryMilliseconds = 1000;
constexpr int kWritesWithoutProgress = 100;
DWORD ReplaceRetrying(const std::wstring& from, const std::wstring& to)
{
    const ULONGLONG start = ::GetTickCount64();
    DWORD pause = 5;
    for (;;) {
        // WRITE_THROUGH: returns only once the move is on disk.
        if (Calls().moveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD err = ::GetLastError();
        const bool held = err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED ||
                          err == ERROR_LOCK_VIOLATION;
        if (!held || ::GetTickCount64() - start >= kReplaceRetryMilliseconds)
            return err;
        ::Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 50);
    }
}

} // namespace

// Every path goes through the wide API, so a folder named in any script is reached. The new
// bytes are flushed with FlushFileBuffers and then moved over the old file in one step; until
// that step the old file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename)
{
    const fs::path target = WhereItLeads(PathFromUtf8(path));
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = L".";
    const std::string name = Utf8FromPath(target.filename());
    RemoveLeftTemporaryFiles(folder, name);

    // A name of our own: CREATE_NEW refuses one left behind by a crash or taken by another save.
    TempFile temp;
    static unsigned serial = 0;
    for (int attempt = 0;; ++attempt) {
        std::wstring tempName = (folder / PathFromUtf8(TemporaryName(name, ::GetCurrentProcessId(), serial++))).wstring();
        const HANDLE handle = Calls().createFile(tempName.c_str(), GENERIC_WRITE, 0, CREATE_NEW);
        if (handle != INVALID_HANDLE_VALUE) {
            temp.take(std::move(tempName), handle);
            break;
        }
        const DWORD err = ::GetLastError();
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || attempt >= 100)
            ThrowSystemError(path, "non si può creare un file temporaneo in " + Utf8FromPath(folder), err);
    }

    // A write that takes nothing is tried a bounded number of times: the end of a match must
    // not hang on a disk that stopped taking bytes.
    std::size_t done = 0;
    for (int stalled = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!Calls().writeFile(temp.handle(), bytes.data() + done, chunk, &written))
            ThrowSystemError(path, "non si può scrivere il file temporaneo", ::GetLastError());
        done += written;
        stalled = written > 0 ? 0 : stalled + 1;
        if (stalled >= kWritesWithoutProgress)
            throw SaveError(path, "non si può scrivere il file temporaneo: la scrittura non va avanti");
    }
    if (!Calls().flushFileBuffers(temp.handle()))
        ThrowSystemError(path, "il file temporaneo non si può scrivere sul disco", ::GetLastError());
    if (!temp.close())
        ThrowSystemError(path, "non si può chiudere il file temporaneo", ::GetLastError());

    if (beforeRename)
        beforeRename(); // an exception here leaves the old file; TempFile removes the new one

    if (const DWORD err = ReplaceRetrying(temp.path(), target.wstring()))
        ThrowSystemError(path, "non si può sostituire il file", err);
    temp.release();
}

// A volume can only be flushed as a whole with administrator rights, so on Windows every file
// is flushed as it is written and there is nothing left to flush afterwards.
void WriteFileUnflushed(const std::string& path, std::string_view bytes)
{
    WriteFileAtomically(path, bytes);
}

void FlushFileSystem(const std::string&) {}

} // namespace velbrano
