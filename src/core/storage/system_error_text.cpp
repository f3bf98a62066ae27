/*
 * Turns operating-system error codes into short Italian messages meant for a person to read. An
 * errno value goes through a switch of common file errors. Any other errno value falls back to its
 * number plus the C library's own text. A std::error_code is routed by its category: to that
 * switch, on Windows to WindowsErrorText, or otherwise to its own message. On Windows, known codes
 * reuse the errno wording, and the rest get the system's message, trimmed and placed in
 * parentheses after the number.
 */
#include "storage/system_error_text.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <filesystem>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "storage/native_path.h"
#endif

namespace velbrano {

std::string SystemErrorText(int err)
{
    switch (err) {
    case ENOENT: return "file o cartella inesistente";
    case EACCES: return "permesso negato";
    case EPERM: return "operazione non permessa";
    case EROFS: return "file system in sola lettura";
    case ENOSPC: return "spazio esaurito sul disco";
#ifdef EDQUOT
    // Compiled only where the platform defines EDQUOT.
    case EDQUOT: return "quota del disco superata";
#endif
    case EFBIG: return "file troppo grande";
    case EISDIR: return "è una cartella";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case EEXIST: return "esiste già";
    case ENAMETOOLONG: return "nome troppo lungo";
    case ELOOP: return "troppi collegamenti simbolici";
    case EIO: return "errore di input/output del disco";
    // The per-process limit and the system-wide limit on open files read the same to the user.
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case ENOMEM: return "memoria esaurita";
    case EBUSY: return "risorsa occupata";
    case EINTR: return "chiamata di sistema interrotta";
    // A code with no case keeps its number and strerror's text, e.g. an unlisted 42 gives "errore
    // di sistema 42 (" followed by that text and ")".
    default: return std::string("errore di sistema ") + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

std::string SystemErrorText(const std::error_code& ec)
{
    // The file-system library reports POSIX errors as errno values; elsewhere (Windows' own
    // codes) the system's text is the best there is.
    if (ec.category() == std::generic_category())
        return SystemErrorText(ec.value());
    // On POSIX systems system_category also carries errno values, so they share the switch; on
    // Windows its values are Windows codes.
    if (ec.category() == std::system_category()) {
#ifdef _WIN32
        return WindowsErrorText(static_cast<unsigned long>(ec.value()));
#else
        return SystemErrorText(ec.value());
#endif
    }
    // Any other category keeps its own message, untranslated.
    return ec.message();
}

#ifdef _WIN32
std::string WindowsErrorText(unsigned long code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "file o cartella inesistente";
    case ERROR_ACCESS_DENIED: return "permesso negato";
    case ERROR_SHARING_VIOLATION: return "il file è aperto in un altro programma";
    case ERROR_LOCK_VIOLATION: return "una parte del file è bloccata da un altro programma";
    case ERROR_WRITE_PROTECT: return "disco protetto da scrittura";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "spazio esaurito sul disco";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "esiste già";
    case ERROR_FILENAME_EXCED_RANGE: return "nome troppo lungo";
    case ERROR_TOO_MANY_OPEN_FILES: return "troppi file aperti";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "memoria esaurita";
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return "errore di input/output del disco";
    default: break;
    }
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the buffer and stores its address
    // into text, hence the cast of &text and the LocalFree below. On failure n is 0 and text stays
    // null, so message ends up empty.
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", n);
    ::LocalFree(text);
    // System messages end in a period and a line break; stripping them lets the text sit inside
    // the parentheses.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    const std::string number = "errore di sistema " + std::to_string(code);
    // An empty message, from a failed lookup or one that was only trailing characters, yields just
    // the number. Otherwise the wide text goes through std::filesystem::path into Utf8FromPath to
    // become a std::string.
    return message.empty() ? number : number + " (" + Utf8FromPath(std::filesystem::path(message)) + ")";
}
#endif

} // namespace velbrano
