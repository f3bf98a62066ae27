/*
 * Compiled only outside Windows, the code records a program's file calls and then works out every
 * state a crash could leave on disk. Recorder passes open, write, fsync, rename, syncfs and close
 * through to FileCalls and, once a call succeeds, appends what it can model as an Op; anything
 * else goes into unmodelled. A Disk holds folders, names that point at file numbers, and each
 * file's bytes, and Visible hides what sits under a missing folder. Explore takes the Disk from
 * before, usually from Snapshot, and for each crash point uses the weak or the ext4 ordered model
 * to decide which operations are durable. Builder then builds every combination of fates for the
 * rest, runs the Check once on each distinct state and counts and describes what broke.
 */
#ifndef _WIN32
#include "crash_explorer.h"

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>

namespace velbrano::crash {

namespace fs = std::filesystem;
using Kind = Op::Kind;

// Gives the one-line text used in the report of the first broken state; an fsync of the root
// folder has an empty path and is shown as ".".
std::string Describe(const Op& op)
{
    switch (op.kind) {
    case Kind::Mkdir: return "mkdir " + op.path;
    case Kind::Create: return "create " + op.path;
    case Kind::Write: return "write " + std::to_string(op.bytes.size()) + " bytes of " + op.path;
    case Kind::Fsync: return "fsync " + op.path;
    case Kind::FsyncFolder: return "fsync the folder " + (op.path.empty() ? "." : op.path);
    case Kind::Rename: return "rename " + op.path + " to " + op.to;
    case Kind::Syncfs: return "syncfs";
    }
    // Reached only for a kind outside the switch.
    return "?";
}

namespace {

// Cuts off the last segment: "a/b/c" gives "a/b", and "c" gives "", the root.
std::string Parent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Walks the ancestors of path up to the root, so "a/b/c" needs both "a/b" and "a"; the path itself
// is not checked, and the root always exists.
bool FoldersExist(const std::set<std::string>& folders, const std::string& path)
{
    for (std::string at = Parent(path); !at.empty(); at = Parent(at))
        if (!folders.count(at))
            return false;
    return true;
}

// One operation on a disk; a write keeps only its first `kept` bytes (cut short).
void Apply(Disk& disk, const Op& op, std::size_t kept)
{
    switch (op.kind) {
    case Kind::Mkdir:
        disk.folders.insert(op.path);
        break;
    case Kind::Create:
        // A Create points the name at its file number and empties that file, whatever it held
        // before.
        disk.names[op.path] = op.file;
        disk.files[op.file].clear();
        break;
    case Kind::Write: {
        // A write past the end first pads the file with '\0': a 2-byte file written at offset 4
        // with 3 bytes kept grows to 7 bytes, and bytes 2 and 3 are zero.
        std::string& bytes = disk.files[op.file];
        if (bytes.size() < op.offset + kept)
            bytes.resize(op.offset + kept, '\0');
        bytes.replace(op.offset, kept, op.bytes, 0, kept);
        break;
    }
    case Kind::Rename:
        // Any name already at the target is replaced, and the file keeps its number.
        disk.names.erase(op.path);
        disk.names[op.to] = op.file;
        disk.files[op.file]; // a file whose creation was lost is empty
        break;
    case Kind::Fsync:
    case Kind::FsyncFolder:
    // Syncs change no content; they only decide what the explorers count as durable.
    case Kind::Syncfs:
        break;
    }
}

// These operations change the names a folder holds, so in the weak model they become durable
// through that folder's fsync.
bool ChangesNames(const Op& op)
{
    return op.kind == Kind::Mkdir || op.kind == Kind::Create || op.kind == Kind::Rename;
}

// A state's identity: what a program finds there.
std::string Key(const Disk& disk)
{
    // Each visible path with the size and hash of its bytes, '\0'-separated; Visible's sorted map
    // keeps the order stable, and states that differ only in file numbers get the same key.
    std::string key;
    for (const auto& [path, bytes] : disk.Visible()) {
        key += path;
        key += '\0';
        key += std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
        key += '\0';
    }
    return key;
}

// One way a not yet durable operation may have ended: for a write, how many of its bytes
// reached the disk; for a new name, whether it did (kept = 1) or not (0).
struct Fate {
    // Index of the operation in the recorded list.
    std::size_t op;
    // The choices for kept; Every picks one entry per combination.
    std::vector<std::size_t> kept;
};

// Wording for the report: a 10-byte write kept to 5 reads "cut to 5 bytes", and a name change is
// "kept" or "undone".
std::string FateText(const Op& op, std::size_t kept)
{
    if (op.kind != Kind::Write)
        return kept ? "kept" : "undone";
    if (kept == 0)
        return "lost";
    if (kept == op.bytes.size())
        return "kept";
    return "cut to " + std::to_string(kept) + " bytes";
}

// Builds the state of every combination of fates on top of the durable operations.
class Builder {
public:
    // The builder holds only references, so all four arguments must outlive it; its sets persist
    // across calls to Every, so duplicates are merged across every crash point.
    Builder(const Disk& before, const std::vector<Op>& ops, const Check& check, Exploration& result)
        : m_before(before), m_ops(ops), m_check(check), m_result(result)
    {
    }

    // durable: the operations before the crash (index < crashAfter) that reached the disk for sure.
    void Every(std::size_t crashAfter, const std::vector<bool>& durable, const std::vector<Fate>& fates)
    {
        // The number of combinations is the product of the choice counts: fates with 3, 2 and 2
        // choices give 12.
        std::size_t combinations = 1;
        for (const Fate& f : fates)
            combinations *= f.kept.size();
        // Beyond this limit nothing is built; the crash point counts as one broken state with its
        // own message.
        if (combinations > 4'000'000) {
            ++m_result.broken;
            m_result.firstBroken = "too many states after " + std::to_string(crashAfter) + " operations";
            return;
        }
        // Decodes n in mixed radix: with sizes 3, 2 and 2, n = 7 gives picks 1, 0 and 1.
        std::vector<std::size_t> pick(fates.size(), 0);
        for (std::size_t n = 0; n < combinations; ++n) {
            std::size_t rest = n;
            for (std::size_t i = 0; i < fates.size(); ++i) {
                pick[i] = rest % fates[i].kept.size();
                rest /= fates[i].kept.size();
            }
            // Every state is rebuilt from the starting disk by replaying the operations before the
            // crash in order.
            Disk disk = m_before;
            std::size_t next = 0;
            for (std::size_t i = 0; i < crashAfter; ++i) {
                if (durable[i]) {
                    Apply(disk, m_ops[i], m_ops[i].bytes.size());
                } else if (next < fates.size() && fates[next].op == i) {
                    const std::size_t kept = fates[next].kept[pick[next]];
                    // A name change picked as 0 is left out, while a write always goes through
                    // Apply, where kept bounds the bytes copied.
                    if (m_ops[i].kind == Kind::Write || kept)
                        Apply(disk, m_ops[i], kept);
                    ++next;
                }
            }
            ++m_result.built;
            // The last crash point, after every operation, stands for a save that returned, and
            // Check is told so.
            const bool returned = crashAfter == m_ops.size();
            const std::string key = Key(disk);
            // distinct counts unique states over all crash points and all fates.
            if (m_seen.insert(key).second)
                ++m_result.distinct;
            // The same state is checked once as a crash during the save and once after it
            // returned, since Check may judge the two cases differently.
            if (!m_checked.insert(key + (returned ? "1" : "0")).second)
                continue;
            const std::string problem = m_check(disk, returned);
            if (problem.empty())
                continue;
            // broken counts distinct broken states, not the combinations that reach them.
            if (m_broken.insert(key).second)
                ++m_result.broken;
            // Only the first broken state is described.
            if (!m_result.firstBroken.empty())
                continue;
            std::string how = crashAfter == 0 ? "a crash before the first operation"
                                               : "a crash after \"" + Describe(m_ops[crashAfter - 1]) + "\"";
            const char* sep = ", with ";
            for (std::size_t i = 0; i < fates.size(); ++i) {
                const Op& op = m_ops[fates[i].op];
                const std::size_t kept = fates[i].kept[pick[i]];
                // Fates that ended fully kept are left out of the text, which is why it ends "(all
                // else kept)".
                if (kept == (op.kind == Kind::Write ? op.bytes.size() : 1))
                    continue;
                how += sep + ("\"" + Describe(op) + "\" ") + FateText(op, kept);
                sep = ", ";
            }
            m_result.firstBroken = how + " (all else kept): " + problem;
        }
    }

private:
    const Disk& m_before;
    const std::vector<Op>& m_ops;
    const Check& m_check;
    Exploration& m_result;
    std::set<std::string> m_seen;
    // Key plus "1" or "0" for the returned flag.
    std::set<std::string> m_checked; // a state after the save returned is checked apart
    std::set<std::string> m_broken;
};

// The weak model: a write is durable once its file is fsynced, a new name once its folder is.
void ExploreWeak(const std::vector<Op>& ops, Builder& builder)
{
    // crash = k means the first k operations were issued; k runs from 0 to all of them.
    for (std::size_t crash = 0; crash <= ops.size(); ++crash) {
        std::vector<bool> durable(crash, false);
        std::vector<Fate> fates;
        for (std::size_t i = 0; i < crash; ++i) {
            const Op& op = ops[i];
            // Syncs get no fate of their own; they only make earlier operations durable.
            if (op.kind == Kind::Fsync || op.kind == Kind::FsyncFolder || op.kind == Kind::Syncfs)
                continue;
            // The folders whose fsync makes this name change durable: the parent of the path and,
            // for a rename, the parent of the target too.
            std::set<std::string> folders;
            if (ChangesNames(op)) {
                folders.insert(Parent(op.path));
                if (op.kind == Kind::Rename)
                    folders.insert(Parent(op.to));
            }
            // Only operations before the crash count: a syncfs makes anything durable, an fsync of
            // the same file makes a write durable, and each folder fsync removes its folder from
            // the set until none are left.
            for (std::size_t j = i + 1; j < crash && !durable[i]; ++j) {
                const Op& later = ops[j];
                if (later.kind == Kind::Syncfs)
                    durable[i] = true;
                else if (op.kind == Kind::Write && later.kind == Kind::Fsync && later.file == op.file)
                    durable[i] = true;
                else if (later.kind == Kind::FsyncFolder)
                    folders.erase(later.path);
                if (ChangesNames(op) && folders.empty())
                    durable[i] = true;
            }
            if (durable[i])
                continue;
            if (op.kind == Kind::Write) {
                const std::size_t n = op.bytes.size();
                // A write may be lost, half kept or fully kept: 10 bytes give {0, 5, 10}, and a
                // single byte gives {0, 1}.
                fates.push_back({i, n >= 2 ? std::vector<std::size_t>{0, n / 2, n} : std::vector<std::size_t>{0, n}});
            } else {
                // A name change either happened or it did not.
                fates.push_back({i, {0, 1}});
            }
        }
        builder.Every(crash, durable, fates);
    }
}

// ext4 in ordered mode. An fsync commits the journal when it has something to make durable:
// its file's bytes not yet forced, or a change of names since the last commit.
void ExploreExt4Ordered(const Disk& before, const std::vector<Op>& ops, Builder& builder)
{
    constexpr std::size_t kPage = 4096;
    // Marks which operations commit the journal.
    std::vector<bool> commits(ops.size(), false);
    std::vector<bool> replaces(ops.size(), false); // a rename over an existing name
    {
        Disk disk = before;
        // File number mapped to whether it has bytes written since they were last forced.
        std::map<int, bool> unforced;
        std::set<std::string> changedFolders;
        std::set<int> changedFiles;
        for (std::size_t j = 0; j < ops.size(); ++j) {
            const Op& op = ops[j];
            if (op.kind == Kind::Rename)
                replaces[j] = disk.names.count(op.to) > 0;
            if (op.kind == Kind::Write)
                unforced[op.file] = true;
            if (ChangesNames(op)) {
                changedFolders.insert(Parent(op.path));
                if (op.kind == Kind::Rename)
                    changedFolders.insert(Parent(op.to));
                changedFiles.insert(op.file);
            }
            // A syncfs always commits; an fsync commits when its file has unforced bytes or a name
            // change since the last commit; a folder fsync commits when that folder had a name
            // change.
            if (op.kind == Kind::Syncfs)
                commits[j] = true;
            else if (op.kind == Kind::Fsync)
                commits[j] = unforced[op.file] || changedFiles.count(op.file);
            else if (op.kind == Kind::FsyncFolder)
                commits[j] = changedFolders.count(op.path) > 0;
            // A commit takes in every pending name change, but only a syncfs forces the bytes of
            // every file.
            if (commits[j]) {
                changedFolders.clear();
                changedFiles.clear();
                if (op.kind == Kind::Syncfs)
                    unforced.clear();
            }
            // A committing fsync forces its own file, and the model treats a rename over an
            // existing name as forcing the moved file's bytes.
            if ((op.kind == Kind::Fsync && commits[j]) || (op.kind == Kind::Rename && replaces[j]))
                unforced[op.file] = false;
            Apply(disk, op, op.bytes.size());
        }
    }

    for (std::size_t crash = 0; crash <= ops.size(); ++crash) {
        // Just after the last commit before the crash; everything before it is certainly in the
        // journal.
        std::size_t firstBoundary = 0;
        for (std::size_t j = 0; j < crash; ++j)
            if (commits[j])
                firstBoundary = j + 1;
        // boundary: the operations before it are in the committed journal.
        for (std::size_t boundary = firstBoundary; boundary <= crash; ++boundary) {
            std::vector<bool> durable(crash, false);
            std::vector<Fate> fates;
            for (std::size_t i = 0; i < boundary; ++i) {
                const Op& op = ops[i];
                // Name changes before the boundary are journalled, so they are durable.
                if (op.kind != Kind::Write) {
                    durable[i] = true;
                    continue;
                }
                // A write is durable only if, before the boundary, a syncfs, a committing fsync of
                // its file or a rename of its file over an existing name follows it.
                for (std::size_t j = i + 1; j < boundary && !durable[i]; ++j) {
                    const Op& later = ops[j];
                    durable[i] = later.kind == Kind::Syncfs ||
                                 (later.file == op.file && ((later.kind == Kind::Fsync && commits[j]) ||
                                                            (later.kind == Kind::Rename && replaces[j])));
                }
                if (durable[i])
                    continue;
                // Written back before the commit or not; a file longer than a page may have
                // been written back in part, a page at a time.
                std::vector<std::size_t> kept{0};
                // A 10000-byte write gives {0, 4096, 8192, 10000}; a write of exactly 4096 bytes
                // gives {0, 4096}.
                for (std::size_t cut = kPage; cut < op.bytes.size(); cut += kPage)
                    kept.push_back(cut);
                kept.push_back(op.bytes.size());
                fates.push_back({i, kept});
            }
            builder.Every(crash, durable, fates); // operations from the boundary on are lost
        }
    }
}

} // namespace

std::map<std::string, std::string> Disk::Visible() const
{
    // Folders appear as "path/" with empty content, and a name whose file number has no bytes
    // appears empty.
    std::map<std::string, std::string> seen;
    for (const std::string& folder : folders)
        if (FoldersExist(folders, folder))
            seen[folder + "/"] = "";
    for (const auto& [name, file] : names) {
        if (!FoldersExist(folders, name))
            continue;
        const auto it = files.find(file);
        seen[name] = it == files.end() ? std::string() : it->second;
    }
    return seen;
}

Disk Snapshot(const fs::path& root)
{
    Disk disk;
    int file = 0;
    // File numbers are handed out from 0 in the iterator's order, and paths are relative with '/'
    // separators.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            disk.folders.insert(path);
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            disk.names[path] = file;
            disk.files[file++] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    return disk;
}

void Materialize(const Disk& disk, const fs::path& root)
{
    // Entries ending in '/' are folders; files get their parent folders first and are then written
    // whole.
    for (const auto& [path, bytes] : disk.Visible()) {
        if (path.back() == '/') {
            fs::create_directories(root / path);
            continue;
        }
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << bytes;
    }
}

Disk Replay(Disk disk, const std::vector<Op>& ops)
{
    // Every operation applied in full: the state with no crash.
    for (const Op& op : ops)
        Apply(disk, op, op.bytes.size());
    return disk;
}

const char* ModelName(Model model)
{
    return model == Model::Ext4Ordered ? "ext4 ordered" : "weak";
}

Exploration Explore(const Disk& before, const std::vector<Op>& ops, Model model, const Check& check)
{
    Exploration result;
    // One crash point before each operation and one after the last.
    result.crashPoints = ops.size() + 1;
    Builder builder(before, ops, check, result);
    if (model == Model::Weak)
        ExploreWeak(ops, builder);
    else
        ExploreExt4Ordered(before, ops, builder);
    return result;
}

Recorder::Recorder(fs::path root, const Disk& before)
    : m_root(fs::path(root).lexically_normal()), m_folders(before.folders), m_names(before.names)
{
    // New files get numbers past the largest one already on the disk, so they never share a number
    // with an existing file.
    for (const auto& [file, bytes] : before.files)
        m_nextFile = std::max(m_nextFile, file + 1);
}

// The path under the root, or "" with `unmodelled` noted when it lies elsewhere.
std::string Recorder::Relative(const char* path) const
{
    // Normalized, so the root itself becomes "" and "/r/a/b/" under the root "/r" becomes "a/b".
    std::string rel = fs::path(path).lexically_normal().lexically_relative(m_root).generic_string();
    while (!rel.empty() && rel.back() == '/')
        rel.pop_back();
    if (rel == ".")
        rel.clear();
    // A path that climbs out of the root or is relative is returned with a '\x01' prefix, which
    // the callers test for.
    if (rel.rfind("..", 0) == 0 || fs::path(path).is_relative())
        return "\x01" + std::string(path);
    return rel;
}

void Recorder::NeedFolder(const std::string& folder)
{
    // Records a Mkdir for the folder and any unknown ancestors, parents first, the first time the
    // recorder meets them: "a/b" with neither known gives mkdir a, then mkdir a/b.
    if (folder.empty() || m_folders.count(folder))
        return;
    NeedFolder(Parent(folder));
    m_folders.insert(folder);
    ops.emplace_back(Kind::Mkdir, folder);
}

int Recorder::open(const char* path, int flags, mode_t mode)
{
    // The real call runs first, and a failed open records nothing.
    const int fd = FileCalls::open(path, flags, mode);
    if (fd < 0)
        return fd;
    // errno is saved and restored so the bookkeeping cannot change what the caller sees.
    const int err = errno;
    const std::string rel = Relative(path);
    const bool elsewhere = !rel.empty() && rel[0] == '\x01';
    // A read-only open that neither creates nor truncates gives a handle with no file number; if
    // it is a folder, a later fsync on it becomes a folder fsync.
    if ((flags & O_ACCMODE) == O_RDONLY && !(flags & (O_CREAT | O_TRUNC))) {
        if (flags & O_DIRECTORY && !elsewhere)
            NeedFolder(rel);
        m_open[fd] = {rel};
    } else if (!elsewhere && (flags & O_CREAT) && (flags & O_EXCL) && !(flags & (O_TRUNC | O_APPEND))) {
        NeedFolder(Parent(rel));
        const int file = m_nextFile++;
        m_names[rel] = file;
        ops.emplace_back(Kind::Create, rel, file);
        m_open[fd] = {rel, file};
    } else {
        unmodelled.push_back("open " + std::string(path) + " with flags " + std::to_string(flags));
        m_open[fd] = {rel};
    }
    errno = err;
    return fd;
}

ssize_t Recorder::write(int fd, const void* buffer, size_t size)
{
    const ssize_t n = FileCalls::write(fd, buffer, size);
    if (n <= 0)
        return n;
    // Handles not made by a modelled Create carry no file number, so writes through them are only
    // noted.
    Handle& h = m_open[fd];
    if (h.file < 0) {
        unmodelled.push_back("write to " + h.path);
        return n;
    }
    // Records the offset and the n bytes actually written, which can be fewer than size; the
    // offset then advances, so consecutive writes follow one another.
    ops.emplace_back(Kind::Write, h.path, h.file, std::string(), h.offset,
                     std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(n)));
    h.offset += static_cast<std::size_t>(n);
    return n;
}

int Recorder::fsync(int fd)
{
    const int result = FileCalls::fsync(fd);
    // Only a successful fsync is recorded: on a created file it is an Fsync, on a path outside the
    // root it is noted, and otherwise it is a folder fsync.
    if (result == 0) {
        const Handle& h = m_open[fd];
        if (h.file >= 0)
            ops.emplace_back(Kind::Fsync, h.path, h.file);
        else if (!h.path.empty() && h.path[0] == '\x01')
            unmodelled.push_back("fsync " + h.path.substr(1));
        else
            ops.emplace_back(Kind::FsyncFolder, h.path);
    }
    return result;
}

int Recorder::close(int fd)
{
    // The handle is forgotten before the descriptor number can be reused.
    m_open.erase(fd);
    return FileCalls::close(fd);
}

int Recorder::rename(const char* from, const char* to)
{
    const int result = FileCalls::rename(from, to);
    if (result != 0)
        return result;
    const std::string a = Relative(from);
    const std::string b = Relative(to);
    const auto it = m_names.find(a);
    // Modelled only when the source is a name the recorder knows and the target lies under the
    // root.
    if (it == m_names.end() || b.empty() || b[0] == '\x01') {
        unmodelled.push_back("rename " + std::string(from) + " to " + to);
        return result;
    }
    const int file = it->second;
    m_names.erase(it);
    // The new name keeps the file number, so writes made under the old name go with the file.
    m_names[b] = file;
    ops.emplace_back(Kind::Rename, a, file, b);
    return result;
}

int Recorder::syncfs(int fd)
{
    const int result = FileCalls::syncfs(fd);
    // Recorded as a single operation with no path; the explorers treat it as covering every file.
    if (result == 0)
        ops.emplace_back(Kind::Syncfs);
    return result;
}

} // namespace velbrano::crash
#endif
