#pragma once
// Crash states, built the way the crash-state explorers of file-system research build them:
// the file operations of a save are recorded through the call table, then every state that a
// crash after any of them could leave on disk is built under a file system's rules of what is
// already durable, and each state is handed to a check (what the next start makes of it).
#ifndef _WIN32

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "storage/file_calls.h"

namespace velbrano::crash {

// One file operation, with its paths relative to the explored folder.
struct Op {
    enum class Kind { Mkdir, Create, Write, Fsync, FsyncFolder, Rename, Syncfs };
    Op(Kind kind_, std::string path_ = {}, int file_ = -1, std::string to_ = {}, std::size_t offset_ = 0,
       std::string bytes_ = {})
        : kind(kind_), path(std::move(path_)), to(std::move(to_)), file(file_), offset(offset_), bytes(std::move(bytes_))
    {
    }
    Kind kind;
    std::string path;  // the folder or file; for a rename, the old name
    std::string to;    // a rename's new name
    int file;          // the file a Create, Write, Fsync or Rename is about
    std::size_t offset;
    std::string bytes; // a write's bytes
};
std::string Describe(const Op& op);

// What a disk holds: folders, names leading to files, and the files' bytes.
struct Disk {
    std::set<std::string> folders;
    std::map<std::string, int> names;
    std::map<int, std::string> files;

    // What a program finds there: the files and folders whose folders all exist.
    std::map<std::string, std::string> Visible() const;
};

// The folder as it is now (files numbered from 0), and a disk written back into an empty one.
Disk Snapshot(const std::filesystem::path& root);
void Materialize(const Disk& disk, const std::filesystem::path& root);

// Every call goes to the real one; those that change something under root are recorded.
// Folders the path made without the table (std::filesystem) are recorded as made just before
// the first call that needs them. A call it cannot model is kept in `unmodelled`.
class Recorder : public FileCalls {
public:
    Recorder(std::filesystem::path root, const Disk& before);
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* buffer, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int syncfs(int fd) override;

    std::vector<Op> ops;
    std::vector<std::string> unmodelled;

private:
    struct Handle {
        std::string path;
        int file = -1; // -1: a folder, or a file only read
        std::size_t offset = 0;
    };
    std::string Relative(const char* path) const;
    void NeedFolder(const std::string& folder);

    std::filesystem::path m_root;
    std::set<std::string> m_folders;
    std::map<std::string, int> m_names;
    std::map<int, Handle> m_open;
    int m_nextFile = 0;
};

// Applies every operation in order: the disk once nothing is lost.
Disk Replay(Disk disk, const std::vector<Op>& ops);

enum class Model {
    // ext4's default (data=ordered, delayed allocation, auto_da_alloc): the journal commits the
    // names and folders in order, so a crash keeps a prefix of them, never less than the last
    // fsync or syncfs committed; a file's bytes reach the disk when written back, at any moment
    // before a commit or after it, and are forced by an fsync of the file, a syncfs, or a
    // rename of the file over an existing one.
    Ext4Ordered,
    // Any write not made durable by an fsync of its file (or a syncfs) may be lost, cut short
    // or kept, and any new name (a file, a folder, a rename) not made durable by an fsync of
    // its folder (or a syncfs) may be undone, each independently of the others.
    Weak,
};
const char* ModelName(Model model);

// A check of one state: "" when the state is sound, else what is wrong. saveReturned: the
// crash came after the last operation, when the program had been told the save was done.
using Check = std::function<std::string(const Disk& state, bool saveReturned)>;

struct Exploration {
    std::size_t crashPoints = 0;  // the moments a crash may come: before each operation, and after the last
    std::size_t built = 0;        // states built, one per choice of what was durable
    std::size_t distinct = 0;     // different disks among them
    std::size_t broken = 0;       // distinct states the check refused
    std::string firstBroken;      // the first of those, with how it came about
};

Exploration Explore(const Disk& before, const std::vector<Op>& ops, Model model, const Check& check);

} // namespace velbrano::crash

#endif
