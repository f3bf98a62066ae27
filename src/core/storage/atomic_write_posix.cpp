#include "storage/atomic_write.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/data_paths.h"
#include "storage/system_error_text.h"

namespace velbrano {

namespace {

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
            ::close(m_fd);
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


void WriteThroughTemporaryFile(const std::string& path, std::string_view bytes,
                               const std::function<void()>& beforeRename, bool flush)
{
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::string stem = (std::filesystem::path(folder) / ("." + target.filename().string()))
                                 .string() + "." + std::to_string(::getpid()) + ".";

    // A name of our own: O_EXCL refuses one left behind by a crash or taken by another save.
    std::optional<TempFile> temp;
    static unsigned serial = 0;
    for (int attempt = 0;; ++attempt) {
        std::string name = stem + std::to_string(serial++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.emplace(std::move(name));
            temp->fd() = fd;
            break;
        }
        if (errno != EEXIST || attempt >= 100)
            ThrowSaveError(path, "non si può creare un file temporaneo in " + ShownPath(folder), errno);
    }

    // Keep the permissions the player gave the old file.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(temp->fd(), old.st_mode & 07777);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp->fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowSaveError(path, "non si può scrivere il file temporaneo", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (flush && ::fsync(temp->fd()) != 0)
        ThrowSaveError(path, "il file temporaneo non si può scrivere sul disco", errno);
    const int fd = temp->fd();
    temp->fd() = -1;
    if (::close(fd) != 0)
        ThrowSaveError(path, "non si può chiudere il file temporaneo", errno);

    if (beforeRename)
        beforeRename(); // an exception here leaves the old file; TempFile removes the new one

    if (::rename(temp->path().c_str(), path.c_str()) != 0)
        ThrowSaveError(path, "non si può sostituire il file", errno);
    temp->release();
    if (!flush)
        return;

    // Make the rename itself durable. Some file systems cannot sync a folder (EINVAL): the
    // file is already whole on disk there, so that is not a failure.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        ThrowSaveError(path, "scritto, ma la sua cartella non si può aprire per fissarla sul disco", errno);
    const int synced = ::fsync(dir);
    const int err = errno;
    ::close(dir);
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
#ifdef __linux__
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowSaveError(folder, "non si può aprire per fissarla sul disco", errno);
    const int synced = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    if (synced != 0)
        ThrowSaveError(folder, "non si può fissare sul disco", err);
#else
    (void)folder;
    ::sync();
#endif
}

} // namespace velbrano
