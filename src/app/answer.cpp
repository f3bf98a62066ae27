#include "app/answer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace velbrano {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// Lines end in CR LF, as Windows' own programs write them.
std::string WindowsLines(const std::string& text)
{
    std::string lines;
    for (const char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return lines;
}

// A console takes the text in its own characters, whatever its code page; a file or a pipe
// takes the UTF-8 bytes. False when the handle leads nowhere or the write fails.
bool WriteTo(HANDLE handle, const std::string& text)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN)
        return false;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Wide(text);
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
               written == wide.size();
    }
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

} // namespace

void Answer(const std::string& text, AnswerKind kind)
{
    const std::string lines = WindowsLines(text);
    if (WriteTo(GetStdHandle(kind == AnswerKind::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), lines))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
        // The Command Prompt has printed its prompt already, as it does not wait for a window
        // program: the text starts on a line of its own.
        const bool written = WriteTo(console, "\r\n" + lines);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        FreeConsole();
        if (written)
            return;
    }
    MessageBoxW(nullptr, Wide(text).c_str(), L"Velbrano",
                MB_OK | (kind == AnswerKind::Error ? MB_ICONERROR : MB_ICONINFORMATION));
}

#else

void Answer(const std::string& text, AnswerKind kind)
{
    std::fputs(text.c_str(), kind == AnswerKind::Error ? stderr : stdout);
}

#endif

} // namespace velbrano
