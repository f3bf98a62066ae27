#include "storage/atomic_write.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/data_paths.h"
#include "storage/file_calls.h"
#include "storage/system_error_text.h"
#include "temporary_name.h"

namespace velbrano {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowSaveError(const std::string& path, const std::string& what, int err)
{
    throw SaveError(path, what + ": " + SystemErrorText(err));
}

// Removes the temporary file unless the save got as far as renaming it.
class TempFile {
public:
    explicit TempFile(std::string path) : m_path(std::move(path)) {}
    ~TempFile()
    {
        if (m_fd >= 0)
            Calls().close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }
    int& fd() { return m_fd; }
    void release() { m_path.clear(); }

private:
    std::string m_path;
    int m_fd = -1;
};

// A saved file that is a symbolic link (a player who keeps the files elsewhere) is replaced
// where the link leads, so the link stays a link and the file it names gets the new bytes.
std::string FollowLinks(const std::string& path)
{
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            ThrowSaveError(path, "il collegamento simbolico non si può leggere", n < 0 ? errno : ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(n));
        fs::path next(target);
        if (next.is_relative())
            next = fs::path(at).parent_path() / next;
        at = next.string();
    }
    ThrowSaveError(path, "il collegamento simbolico non si può seguire", ELOOP);
}

// A save killed before its rename leaves its temporary file behind. Those of processes that
// no longer exist are removed, so they do not pile up; another running game's are left alone.
// One that carries this very process's number was left by an earlier run that had the same
// number (common in containers and on Windows): this process saves one file at a time, and
// each of its saves removes its own temporary file before it returns. Nothing here can fail
// the save.
void RemoveLeftTemporaryFiles(const std::string& folder, const std::string& name)
{
    const auto self = static_cast<unsigned long>(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto owner = TemporaryFileOwner(it->path().filename().string(), name);
        if (!owner || *owner == 0)
            continue;
        if (*owner == self || (::kill(static_cast<pid_t>(*owner), 0) != 0 && errno == ESRCH))
            ::unlink(it->path().c_str());
    }
}

constexpr int kWritesWithoutProgress = 100;

int OpenRetrying(const char* path, int flags, mode_t mode)
{
    int fd = -1;
    do
        fd = Calls().open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int FsyncRetrying(int fd)
{
    int synced = -1;
    do
        synced = Calls().fsync(fd);
    while (synced != 0 && errno == EINTR);
    return synced;
}

void WriteThroughTemporaryFile(const std::string& path, std::string_view bytes,
                               const std::function<void()>& beforeRename, bool flush)
{
    const fs::path target(FollowLinks(path));
    std::string folder = target.parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::string name = target.filename().string();
    RemoveLeftTemporaryFiles(folder, name);

    // A name of our own: O_EXCL refuses one left behind by a crash or taken by another save.
    std::optional<TempFile> temp;
    static unsigned serial = 0;
    for (int attempt = 0;; ++attempt) {
        std::string tempName = (fs::path(folder) / TemporaryName(name, ::getpid(), serial++)).string();
        const int fd = OpenRetrying(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.emplace(std::move(tempName));
            temp->fd() = fd;
            break;
        }
        if (errno != EEXIST || attempt >= 100)
            ThrowSaveError(path, "non si può creare un file temporaneo in " + ShownPath(folder), errno);
    }

    // Keep the permissions the player gave the old file.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(temp->fd(), old.st_mode & 07777);

    // A write that takes nothing (0 bytes, or interrupted every time) is tried a bounded number
    // of times: the end of a match must not hang on a disk that stopped taking bytes.
    std::size_t done = 0;
    for (int stalled = 0; done < bytes.size();) {
        const ssize_t n = Calls().write(temp->fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            ThrowSaveError(path, "non si può scrivere il file temporaneo", errno);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            stalled = 0;
        } else if (++stalled >= kWritesWithoutProgress) {
            throw SaveError(path, "non si può scrivere il file temporaneo: la scrittura non va avanti");
        }
    }
    if (flush && FsyncRetrying(temp->fd()) != 0)
        ThrowSaveError(path, "il file temporaneo non si può scrivere sul disco", errno);
    const int fd = temp->fd();
    temp->fd() = -1;
    if (Calls().close(fd) != 0)
        ThrowSaveError(path, "non si può chiudere il file temporaneo", errno);

    if (beforeRename)
        beforeRename(); // an exception here leaves the old file; TempFile removes the new one

    if (Calls().rename(temp->path().c_str(), target.c_str()) != 0)
        ThrowSaveError(path, "non si può sostituire il file", errno);
    temp->release();
    if (!flush)
        return;

    // Make the rename itself durable. Some file systems cannot sync a folder (EINVAL): the
    // file is already whole on disk there, so that is not a failure.
    const int dir = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0)
        ThrowSaveError(path, "scritto, ma la sua cartella non si può aprire per fissarla sul disco", errno);
    const int synced = FsyncRetrying(dir);
    const int err = errno;
    Calls().close(dir);
    if (synced != 0 && err != EINVAL)
        ThrowSaveError(path, "scritto, ma la sua cartella non si può fissare sul disco", err);
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename)
{
    WriteThroughTemporaryFile(path, bytes, beforeRename, true);
}

void WriteFileUnflushed(const std::string& path, std::string_view bytes)
{
    WriteThroughTemporaryFile(path, bytes, {}, false);
}

void FlushFileSystem(const std::string& folder)
{
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        ThrowSaveError(folder, "non si può aprire per fissarla sul disco", errno);
    int synced = -1;
    do
        synced = Calls().syncfs(fd);
    while (synced != 0 && errno == EINTR);
    const int err = errno;
    Calls().close(fd);
    if (synced != 0)
        ThrowSaveError(folder, "non si può fissare sul disco", err);
}

} // namespace velbrano
