#include "storage/system_error_text.h"

#include <cerrno>
#include <cstring>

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
    case EDQUOT: return "quota del disco superata";
#endif
    case EFBIG: return "file troppo grande";
    case EISDIR: return "è una cartella";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case EEXIST: return "esiste già";
    case ENAMETOOLONG: return "nome troppo lungo";
    case ELOOP: return "troppi collegamenti simbolici";
    case EIO: return "errore di input/output del disco";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case ENOMEM: return "memoria esaurita";
    case EBUSY: return "risorsa occupata";
    case EINTR: return "chiamata di sistema interrotta";
    default: return std::string("errore di sistema ") + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

std::string SystemErrorText(const std::error_code& ec)
{
    // The file-system library reports POSIX errors as errno values; elsewhere (Windows' own
    // codes) the system's text is the best there is.
    if (ec.category() == std::generic_category())
        return SystemErrorText(ec.value());
#ifndef _WIN32
    if (ec.category() == std::system_category())
        return SystemErrorText(ec.value());
#endif
    return ec.message();
}

} // namespace velbrano
