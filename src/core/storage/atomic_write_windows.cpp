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

#include "storage/native_path.h"

namespace velbrano {

namespace {

std::string Utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

// The system's own words for an error, in the system's language, without the final full stop.
std::string SystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", n);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    if (message.empty())
        return "errore di sistema " + std::to_string(code);
    return Utf8FromWide(message);
}

// `what` is a view, so naming the step allocates nothing before GetLastError is read.
[[noreturn]] void ThrowSystemError(const std::string& path, std::string_view what, DWORD code)
{
    throw SaveError(path, std::string(what) + ": " + SystemMessage(code));
}

// Removes the temporary file unless the save got as far as moving it over the old one.
class TempFile {
public:
    TempFile() = default;
    ~TempFile()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        if (!m_path.empty())
            ::DeleteFileW(m_path.c_str());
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
        return ::CloseHandle(handle) != 0;
    }
    void release() { m_path.clear(); }

private:
    std::wstring m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace

// Every path goes through the wide API, so a folder named in any script is reached. The new
// bytes are flushed with FlushFileBuffers and then moved over the old file in one step; until
// that step the old file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename)
{
    namespace fs = std::filesystem;
    const fs::path target = PathFromUtf8(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = L".";
    const std::wstring stem = (folder / (L"." + target.filename().wstring())).wstring() + L"." +
                              std::to_wstring(::GetCurrentProcessId()) + L".";

    // A name of our own: CREATE_NEW refuses one left behind by a crash or taken by another save.
    TempFile temp;
    static unsigned serial = 0;
    for (int attempt = 0;; ++attempt) {
        std::wstring name = stem + std::to_wstring(serial++) + L".tmp";
        const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp.take(std::move(name), handle);
            break;
        }
        const DWORD err = ::GetLastError();
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || attempt >= 100)
            ThrowSystemError(path, "non si può creare un file temporaneo in " + Utf8FromPath(folder), err);
    }

    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(temp.handle(), bytes.data() + done, chunk, &written, nullptr))
            ThrowSystemError(path, "non si può scrivere il file temporaneo", ::GetLastError());
        done += written;
    }
    if (!::FlushFileBuffers(temp.handle()))
        ThrowSystemError(path, "non si può scrivere su disco il file temporaneo", ::GetLastError());
    if (!temp.close())
        ThrowSystemError(path, "non si può chiudere il file temporaneo", ::GetLastError());

    if (beforeRename)
        beforeRename(); // an exception here leaves the old file; TempFile removes the new one

    // WRITE_THROUGH: returns only once the move is on disk.
    if (!::MoveFileExW(temp.path().c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ThrowSystemError(path, "non si può sostituire il file", ::GetLastError());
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
