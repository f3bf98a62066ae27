// Every file call of a save, a load and the first run's copy made to fail in turn: the first
// call at each place in the protocol (its site), then the second, and so on, with each error a
// disk gives there. One table says, for every site and error, what the player must read: either
// nothing, and then the job is done (every file holds its new bytes), or the exact message, and
// then every file is its old bytes or its new ones. A fault that is neither reported as the
// table says nor harmless fails, and so does a descriptor closed twice or left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "storage/data_folder.h"
#include "storage/data_paths.h"
#include "storage/file_calls.h"
#include "storage/native_path.h"
#include "storage/saved_files.h"
#include "storage/system_error_text.h"
#include "support/temp_folder.h"
#include "saves_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using fixture::Names;
using fixture::ReadBytes;
using fixture::SavedState;
using fixture::TempFolder;
using fixture::Tree;
using fixture::WriteBytes;

// Where in a save, a load or the copy a call is made.
enum class Site {
    OpenTemp,       // the temporary file made beside the file
    WriteTemp,
    FlushTemp,      // its bytes made durable
    CloseTemp,
    Replace,        // the temporary file moved over the file
    OpenFolder,     // the folder of a file just replaced, opened to make the rename durable
    FlushFolder,
    CloseFolder,    // that folder, or the one flushed all at once
    OpenSource,     // a file read whole: a load, or a file the copy takes
    ReadSource,
    CloseSource,
    OpenToFlushAll, // the player's folder, opened to flush all the copied media at once
    FlushAll,
    DeleteLeftover, // a temporary file that an earlier run left behind
};

enum class Kind { Error, ShortWrite, NoProgress };
struct Fault {
    const char* name;
    int code;
    const char* reason; // as the player reads it
    Kind kind = Kind::Error;
};

#ifdef _WIN32
const char* SiteName(Site site)
{
    switch (site) {
    case Site::OpenTemp: return "`CreateFileW` of the temporary file";
    case Site::WriteTemp: return "`WriteFile`";
    case Site::FlushTemp: return "`FlushFileBuffers`";
    case Site::CloseTemp: return "`CloseHandle` of the temporary file";
    case Site::Replace: return "`MoveFileExW` over the file";
    case Site::OpenSource: return "`CreateFileW` of a file read";
    case Site::ReadSource: return "`ReadFile`";
    case Site::CloseSource: return "`CloseHandle` of a file read";
    case Site::DeleteLeftover: return "`DeleteFileW` of a leftover";
    default: return "?";
    }
}

const Fault kFaults[] = {
    {"ERROR_DISK_FULL", ERROR_DISK_FULL, "spazio esaurito sul disco"},
    {"ERROR_HANDLE_DISK_FULL", ERROR_HANDLE_DISK_FULL, "spazio esaurito sul disco"},
    {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED, "permesso negato"},
    {"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION, "il file è aperto in un altro programma"},
    {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION, "una parte del file è bloccata da un altro programma"},
    {"ERROR_FILE_EXISTS", ERROR_FILE_EXISTS, "esiste già"},
    {"short write", 0, "", Kind::ShortWrite},
    {"no progress", 0, "la scrittura non va avanti", Kind::NoProgress},
};
// What a failing disk or another program holding the file gives: every site has a row for each.
const std::vector<std::string> kDiskErrors = {"ERROR_DISK_FULL", "ERROR_HANDLE_DISK_FULL", "ERROR_ACCESS_DENIED",
                                              "ERROR_SHARING_VIOLATION", "ERROR_LOCK_VIOLATION"};
const std::vector<std::string> kHeld = {"ERROR_ACCESS_DENIED", "ERROR_SHARING_VIOLATION", "ERROR_LOCK_VIOLATION"};
#else
const char* SiteName(Site site)
{
    switch (site) {
    case Site::OpenTemp: return "`open` of the temporary file";
    case Site::WriteTemp: return "`write`";
    case Site::FlushTemp: return "`fsync` of the temporary file";
    case Site::CloseTemp: return "`close` of the temporary file";
    case Site::Replace: return "`rename` over the file";
    case Site::OpenFolder: return "`open` of the file's folder";
    case Site::FlushFolder: return "`fsync` of the file's folder";
    case Site::CloseFolder: return "`close` of a folder";
    case Site::OpenSource: return "`open` of a file read";
    case Site::ReadSource: return "`read`";
    case Site::CloseSource: return "`close` of a file read";
    case Site::OpenToFlushAll: return "`open` of the copy's folder";
    case Site::FlushAll: return "`syncfs`";
    default: return "?";
    }
}

const Fault kFaults[] = {
    {"EIO", EIO, "errore di input/output del disco"},
    {"ENOSPC", ENOSPC, "spazio esaurito sul disco"},
    {"EDQUOT", EDQUOT, "quota del disco superata"},
    {"EACCES", EACCES, "permesso negato"},
    {"EROFS", EROFS, "file system in sola lettura"},
    {"EINTR", EINTR, "chiamata di sistema interrotta"},
    {"EEXIST", EEXIST, "esiste già"},
    {"EINVAL", EINVAL, ""},
    {"short write", 0, "", Kind::ShortWrite},
    {"no progress", 0, "la scrittura non va avanti", Kind::NoProgress},
};
// What a failing disk gives at any call: every site has a row for each of these.
const std::vector<std::string> kDiskErrors = {"EIO", "ENOSPC", "EDQUOT", "EACCES", "EROFS"};
#endif

// One line of the table: at this site, these faults end in this message, or in a job done.
struct Row {
    Site site;
    std::vector<std::string> faults;
    const char* step; // kDone: the fault was retried or lost nothing
};
constexpr const char* kDone = nullptr;

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The message is "<file>: non si può salvare: <step>: <reason>" ("<file>: <step>: <reason>" for
// a load), "{folder}" standing for the file's folder.
const Row kRows[] = {
#ifdef _WIN32
    {Site::OpenTemp, kDiskErrors, "non si può creare un file temporaneo in {folder}"},
    {Site::OpenTemp, {"ERROR_FILE_EXISTS"}, kDone}, // another name
    {Site::WriteTemp, kDiskErrors + std::vector<std::string>{"no progress"}, "non si può scrivere il file temporaneo"},
    {Site::WriteTemp, {"short write"}, kDone}, // the next write goes on
    {Site::FlushTemp, kDiskErrors, "il file temporaneo non si può scrivere sul disco"},
    {Site::CloseTemp, kDiskErrors, "non si può chiudere il file temporaneo"},
    {Site::Replace, {"ERROR_DISK_FULL", "ERROR_HANDLE_DISK_FULL"}, "non si può sostituire il file"},
    {Site::Replace, kHeld, kDone}, // another program held the file for a moment: tried again
    {Site::OpenSource, kDiskErrors, "non si può aprire"},
    {Site::ReadSource, kDiskErrors, "non si può leggere"},
    {Site::CloseSource, kDiskErrors, kDone}, // everything was read
    {Site::DeleteLeftover, kDiskErrors, kDone}, // the next save tries again
#else
    {Site::OpenTemp, kDiskErrors, "non si può creare un file temporaneo in {folder}"},
    {Site::OpenTemp, {"EINTR", "EEXIST"}, kDone}, // tried again; another name
    {Site::WriteTemp, kDiskErrors + std::vector<std::string>{"no progress"}, "non si può scrivere il file temporaneo"},
    {Site::WriteTemp, {"EINTR", "short write"}, kDone}, // the next write goes on
    {Site::FlushTemp, kDiskErrors, "il file temporaneo non si può scrivere sul disco"},
    {Site::FlushTemp, {"EINTR"}, kDone},
    {Site::CloseTemp, kDiskErrors + std::vector<std::string>{"EINTR"}, "non si può chiudere il file temporaneo"},
    {Site::Replace, kDiskErrors + std::vector<std::string>{"EINTR"}, "non si può sostituire il file"},
    {Site::OpenFolder, kDiskErrors, "scritto, ma la sua cartella non si può aprire per fissarla sul disco"},
    {Site::OpenFolder, {"EINTR"}, kDone},
    {Site::FlushFolder, kDiskErrors, "scritto, ma la sua cartella non si può fissare sul disco"},
    {Site::FlushFolder, {"EINTR", "EINVAL"}, kDone}, // EINVAL: a file system that cannot flush a folder
    {Site::CloseFolder, kDiskErrors + std::vector<std::string>{"EINTR"}, kDone}, // only read, already flushed
    {Site::OpenSource, kDiskErrors, "non si può aprire"},
    {Site::OpenSource, {"EINTR"}, kDone},
    {Site::ReadSource, kDiskErrors, "non si può leggere"},
    {Site::ReadSource, {"EINTR"}, kDone},
    {Site::CloseSource, kDiskErrors + std::vector<std::string>{"EINTR"}, kDone}, // everything was read
    {Site::OpenToFlushAll, kDiskErrors, "non si può aprire per fissarla sul disco"},
    {Site::OpenToFlushAll, {"EINTR"}, kDone},
    {Site::FlushAll, kDiskErrors, "non si può fissare sul disco"},
    {Site::FlushAll, {"EINTR"}, kDone},
#endif
};

const Fault& FaultNamed(const std::string& name)
{
    for (const Fault& f : kFaults)
        if (name == f.name)
            return f;
    ADD_FAILURE() << "no fault " << name;
    return kFaults[0];
}

// The file a save writes, from the name of its temporary file ".<name>.<process>.<serial>.tmp".
std::string TargetOfTemporary(const std::string& tempPath)
{
    const fs::path p = PathFromUtf8(tempPath);
    std::string name = Utf8FromPath(p.filename());
    name = name.substr(1, name.size() - 5);
    name = name.substr(0, name.rfind('.'));
    name = name.substr(0, name.rfind('.'));
    return Utf8FromPath(p.parent_path() / PathFromUtf8(name));
}

// The call that failed: its site and what its message must name.
struct Fired {
    Site site;
    std::string subject;
};

// The classification and the bookkeeping of the calls, common to both systems: each call is
// given its site, the nth call at the chosen site fails, every descriptor is tracked.
class Recorder {
public:
    Recorder(Site site, int nth, const Fault& fault) : m_site(site), m_nth(nth), m_fault(fault) {}
    const std::optional<Fired>& fired() const { return m_fired; }
    const std::set<Site>& reached() const { return m_reached; }
    const std::map<std::intptr_t, Fired>& openHandles() const { return m_open; }

protected:
    // Whether this call, at site on subject, is the one to fail.
    bool hit(Site site, const std::string& subject)
    {
        m_reached.insert(site);
        if (site != m_site || ++m_seen != m_nth)
            return false;
        m_fired = Fired{site, subject};
        return true;
    }
    Site openSite(bool temporary, bool folder, const std::string& path)
    {
        const bool afterReplace = std::exchange(m_justReplaced, false);
        if (temporary) {
            m_temporary = path;
            m_target = TargetOfTemporary(path);
            return Site::OpenTemp;
        }
        if (!folder)
            return Site::OpenSource;
        return afterReplace && PathFromUtf8(path) == PathFromUtf8(m_target).parent_path() ? Site::OpenFolder
                                                                                        : Site::OpenToFlushAll;
    }
    // What a message about a call at site names.
    std::string subjectOf(Site site, const std::string& path) const
    {
        return site == Site::OpenSource || site == Site::OpenToFlushAll ? path : m_target;
    }
    void opened(std::intptr_t handle, Site site, const std::string& subject) { m_open[handle] = {site, subject}; }
    const Fired* handle(std::intptr_t h)
    {
        m_justReplaced = false;
        const auto it = m_open.find(h);
        if (it == m_open.end()) {
            ADD_FAILURE() << "a call on a descriptor that is not open: " << h;
            return nullptr;
        }
        return &it->second;
    }
    // A descriptor closed twice is a fault of its own: the second close may close another
    // file opened in between.
    std::optional<Fired> closing(std::intptr_t h)
    {
        const Fired* f = handle(h);
        if (!f)
            return std::nullopt;
        const Fired was = *f;
        m_open.erase(h);
        return was;
    }
    void replaced() { m_justReplaced = true; }
    const Fault& fault() const { return m_fault; }
    const std::string& temporaryFile() const { return m_temporary; }

    // Once a write took nothing, every later one takes nothing too. A save without a bound on
    // its tries would spin here for ever: the ten-thousandth try fails the test instead.
    enum class Stall { No, Yes, TooLong };
    Stall stalled()
    {
        if (!m_fired || m_fault.kind != Kind::NoProgress)
            return Stall::No;
        if (++m_zeroWrites <= 10000)
            return Stall::Yes;
        ADD_FAILURE() << "a write that makes no progress was tried 10000 times";
        return Stall::TooLong;
    }

private:
    Site m_site;
    int m_nth;
    const Fault& m_fault;
    int m_seen = 0;
    std::optional<Fired> m_fired;
    std::set<Site> m_reached;
    std::map<std::intptr_t, Fired> m_open;
    std::string m_target;
    std::string m_temporary;
    bool m_justReplaced = false;
    int m_zeroWrites = 0;
};

#ifdef _WIN32
std::intptr_t Key(HANDLE h) { return reinterpret_cast<std::intptr_t>(h); }
std::string Utf8(const wchar_t* path) { return Utf8FromPath(fs::path(path)); }

class FaultyCalls : public FileCalls, public Recorder {
public:
    using Recorder::Recorder;

    HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) override
    {
        const Site site = openSite(disposition == CREATE_NEW, false, Utf8(path));
        const std::string subject = subjectOf(site, Utf8(path));
        if (hit(site, subject))
            return fail(INVALID_HANDLE_VALUE);
        const HANDLE h = FileCalls::createFile(path, access, share, disposition);
        if (h != INVALID_HANDLE_VALUE)
            opened(Key(h), site, subject);
        return h;
    }
    BOOL readFile(HANDLE file, void* buffer, DWORD size, DWORD* done) override
    {
        const Fired* f = handle(Key(file));
        return f && hit(Site::ReadSource, f->subject) ? fail(FALSE) : FileCalls::readFile(file, buffer, size, done);
    }
    BOOL writeFile(HANDLE file, const void* buffer, DWORD size, DWORD* done) override
    {
        const Fired* f = handle(Key(file));
        if (const Stall stall = stalled(); stall != Stall::No) {
            *done = 0;
            return stall == Stall::Yes ? TRUE : fail(FALSE);
        }
        if (!f || !hit(Site::WriteTemp, f->subject))
            return FileCalls::writeFile(file, buffer, size, done);
        if (fault().kind == Kind::ShortWrite)
            return FileCalls::writeFile(file, buffer, size > 1 ? size / 2 : size, done);
        *done = 0;
        return fault().kind == Kind::NoProgress ? TRUE : fail(FALSE);
    }
    BOOL flushFileBuffers(HANDLE file) override
    {
        const Fired* f = handle(Key(file));
        return f && hit(Site::FlushTemp, f->subject) ? fail(FALSE) : FileCalls::flushFileBuffers(file);
    }
    BOOL closeHandle(HANDLE h) override
    {
        const auto was = closing(Key(h));
        const BOOL closed = FileCalls::closeHandle(h);
        const Site site = was && was->site == Site::OpenTemp ? Site::CloseTemp : Site::CloseSource;
        return was && hit(site, was->subject) ? fail(FALSE) : closed;
    }
    BOOL moveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags) override
    {
        return hit(Site::Replace, subjectOf(Site::Replace, Utf8(to))) ? fail(FALSE) : FileCalls::moveFileEx(from, to, flags);
    }
    BOOL deleteFile(const wchar_t* path) override
    {
        // The temporary file of a save that failed is removed as it ends; any other was left by
        // an earlier run.
        if (Utf8(path) != temporaryFile() && hit(Site::DeleteLeftover, Utf8(path)))
            return fail(FALSE);
        return FileCalls::deleteFile(path);
    }

private:
    template <typename T>
    T fail(T result)
    {
        ::SetLastError(static_cast<DWORD>(fault().code));
        return result;
    }
};
#else
Site Closing(Site opened)
{
    return opened == Site::OpenTemp ? Site::CloseTemp : opened == Site::OpenSource ? Site::CloseSource : Site::CloseFolder;
}

class FaultyCalls : public FileCalls, public Recorder {
public:
    using Recorder::Recorder;

    int open(const char* path, int flags, mode_t mode) override
    {
        const Site site = openSite(flags & O_CREAT, flags & O_DIRECTORY, path);
        const std::string subject = subjectOf(site, path);
        if (hit(site, subject))
            return fail(-1);
        const int fd = FileCalls::open(path, flags, mode);
        if (fd >= 0)
            opened(fd, site, subject);
        return fd;
    }
    ssize_t read(int fd, void* buffer, size_t size) override
    {
        const Fired* f = handle(fd);
        return f && hit(Site::ReadSource, f->subject) ? fail(-1) : FileCalls::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* buffer, size_t size) override
    {
        const Fired* f = handle(fd);
        if (const Stall stall = stalled(); stall != Stall::No)
            return stall == Stall::Yes ? 0 : (errno = EIO, -1);
        if (!f || !hit(Site::WriteTemp, f->subject))
            return FileCalls::write(fd, buffer, size);
        if (fault().kind == Kind::ShortWrite)
            return FileCalls::write(fd, buffer, size > 1 ? size / 2 : size);
        return fault().kind == Kind::NoProgress ? 0 : fail(-1);
    }
    int fsync(int fd) override
    {
        const Fired* f = handle(fd);
        const Site site = f && f->site == Site::OpenTemp ? Site::FlushTemp : Site::FlushFolder;
        return f && hit(site, f->subject) ? fail(-1) : FileCalls::fsync(fd);
    }
    int syncfs(int fd) override
    {
        const Fired* f = handle(fd);
        return f && hit(Site::FlushAll, f->subject) ? fail(-1) : FileCalls::syncfs(fd);
    }
    int close(int fd) override
    {
        const auto was = closing(fd);
        const int closed = FileCalls::close(fd);
        // A failed close still releases the descriptor, as on Linux.
        return was && hit(Closing(was->site), was->subject) ? fail(-1) : closed;
    }
    int rename(const char* from, const char* to) override
    {
        if (hit(Site::Replace, subjectOf(Site::Replace, to)))
            return fail(-1);
        const int renamed = FileCalls::rename(from, to);
        if (renamed == 0)
            replaced();
        return renamed;
    }

private:
    int fail(int result)
    {
        errno = fault().code;
        return result;
    }
};
#endif

class InjectedCalls {
public:
    explicit InjectedCalls(FileCalls& calls) { SetFileCalls(&calls); }
    ~InjectedCalls() { SetFileCalls(nullptr); }
    InjectedCalls(const InjectedCalls&) = delete;
    InjectedCalls& operator=(const InjectedCalls&) = delete;
};

// A path through the saves, and how its messages are written.
struct Scenario {
    const char* name;
    bool load = false;       // a load's messages have no "non si può salvare: "
    const char* purpose = ""; // what a file is read for, said after "non si può aprire"
};

// What the player must read after this fault, or "" when the job must be done.
std::string ExpectedMessage(const Scenario& path, const Row& row, const Fault& fault, const Fired& fired)
{
    if (row.step == kDone)
        return "";
    std::string step = row.step;
    if (const auto at = step.find("{folder}"); at != std::string::npos)
        step.replace(at, 8, ShownPath(Utf8FromPath(PathFromUtf8(fired.subject).parent_path())));
    if (fired.site == Site::OpenSource || fired.site == Site::ReadSource)
        step += path.purpose;
    return ShownPath(fired.subject) + ": " + (path.load ? "" : "non si può salvare: ") + step + ": " + fault.reason;
}

// What each fault did, gathered for the table of the proof page (VELBRANO_FAULT_TABLE=<file>).
std::map<std::string, std::map<std::string, std::pair<int, std::set<std::string>>>>& Seen()
{
    static std::map<std::string, std::map<std::string, std::pair<int, std::set<std::string>>>> seen;
    return seen;
}

class TableWriter : public ::testing::Environment {
public:
    void TearDown() override
    {
        const char* file = std::getenv("VELBRANO_FAULT_TABLE");
        if (!file || !*file)
            return;
        std::ofstream out(file);
        out << "| Path | Call | Faults | Runs | What the player read |\n|---|---|---|---|---|\n";
        for (const auto& [key, byOutcome] : Seen()) {
            for (const auto& [outcome, faults] : byOutcome) {
                const char* sep = "";
                out << "| " << key << " | ";
                for (const std::string& f : faults.second) {
                    out << sep << f;
                    sep = ", ";
                }
                out << " | " << faults.first << " | " << outcome << " |\n";
            }
        }
    }
};
[[maybe_unused]] ::testing::Environment* const kTableWriter = ::testing::AddGlobalTestEnvironment(new TableWriter);

void Record(const Scenario& path, const Row& row, const Fault& fault)
{
    const bool read = row.site == Site::OpenSource || row.site == Site::ReadSource;
    std::string outcome = row.step == kDone ? "done" : std::string("\"") + row.step + (read ? path.purpose : "") + "\"";
    if (const auto at = outcome.find("{folder}"); at != std::string::npos)
        outcome.replace(at, 8, "…");
    auto& [runs, faults] = Seen()[std::string(path.name) + " | " + SiteName(row.site)][outcome];
    ++runs;
    faults.insert(fault.name);
}

// Runs the scenario once with no fault, to learn the sites it goes through, then under every
// row of the table whose site it reaches: each fault of the row at the 1st call there, the 2nd,
// and so on until there is no such call. scenario(calls) returns the message the player read,
// or "" for a job done; check(expected message, fired) then looks at the files. Returns how
// many faults were injected.
int EveryFault(const Scenario& path, const std::set<Site>& sites,
               const std::function<std::string(FaultyCalls&)>& scenario,
               const std::function<void(const std::string&, const Fired*)>& check)
{
    {
        FaultyCalls none(Site::OpenTemp, 0, kFaults[0]);
        EXPECT_EQ(scenario(none), "") << "the path fails with no fault at all";
        EXPECT_EQ(none.reached(), sites) << "the path no longer goes through the sites it must";
        EXPECT_TRUE(none.openHandles().empty()) << "a descriptor left open";
        check("", nullptr);
    }
    // The table is complete: every site the path reaches says what each disk error does there.
    for (const Site site : sites)
        for (const std::string& error : kDiskErrors) {
            int rows = 0;
            for (const Row& row : kRows)
                rows += row.site == site && std::count(row.faults.begin(), row.faults.end(), error);
            EXPECT_EQ(rows, 1) << SiteName(site) << " with " << error;
        }
    int injected = 0;
    for (const Row& row : kRows) {
        if (!sites.count(row.site))
            continue;
        for (const std::string& name : row.faults) {
            const Fault& fault = FaultNamed(name);
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(SiteName(row.site)) + " number " + std::to_string(nth) + " fails with " + name);
                FaultyCalls faulty(row.site, nth, fault);
                const std::string told = scenario(faulty);
                if (!faulty.fired()) {
                    EXPECT_GT(nth, 1) << "the site was never reached";
                    break;
                }
                ++injected;
                Record(path, row, fault);
                const std::string expected = ExpectedMessage(path, row, fault, *faulty.fired());
                EXPECT_EQ(told, expected);
                EXPECT_TRUE(faulty.openHandles().empty()) << "a descriptor left open";
                check(expected, &*faulty.fired());
                if (::testing::Test::HasFailure())
                    return injected; // one fault's failures are enough to read
            }
        }
    }
    return injected;
}

// The message of a save that failed, or "" when it went through.
template <typename Job>
std::string Told(FaultyCalls& calls, Job&& job)
{
    InjectedCalls injected(calls);
    try {
        job();
    } catch (const SaveError& e) {
        return e.what();
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

bool AfterReplace(const Fired* fired)
{
    return fired && (fired->site == Site::OpenFolder || fired->site == Site::FlushFolder);
}

// The folder also holds a temporary file that a save of an earlier run left under the very
// number this process has now (a crash, then a restart in a container or on Windows, where
// numbers come round again): the save removes it.
TEST(SaveFaults, AtTheEndOfAMatchEveryFaultIsToldOrTheSaveIsDone)
{
    const SavedState a = fixture::StateA();
    const SavedState b = fixture::StateB();
    TempFolder temp;
    const std::string base = temp.str();
    const fs::path folder = temp.path() / kDataFolderName;
    const std::string history = UnderBase(base, kHistoryFile);
    const std::string model = UnderBase(base, kModelFile);
#ifdef _WIN32
    const unsigned long self = ::GetCurrentProcessId();
#else
    const unsigned long self = static_cast<unsigned long>(::getpid());
#endif
    const std::string leftover = "." + std::string(kHistoryName) + "." + std::to_string(self) + ".7.tmp";
    const Scenario path{"end of a match"};
    const int injected = EveryFault(
        path,
#ifdef _WIN32
        {Site::OpenTemp, Site::WriteTemp, Site::FlushTemp, Site::CloseTemp, Site::Replace, Site::DeleteLeftover},
#else
        {Site::OpenTemp, Site::WriteTemp, Site::FlushTemp, Site::CloseTemp, Site::Replace, Site::OpenFolder,
         Site::FlushFolder, Site::CloseFolder},
#endif
        [&](FaultyCalls& calls) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            fixture::SavePair(base, a);
            WriteBytes(folder / leftover, "left by an earlier run");
            return Told(calls, [&] { fixture::SavePair(base, b); });
        },
        [&](const std::string& told, const Fired* fired) {
            // Done: both new. Told: the file named is old until its replace and new after it;
            // the history is saved first, the model only once the history is done.
            std::string expected = "BB";
            if (!told.empty()) {
                const bool historyFailed = fired->subject == history;
                EXPECT_TRUE(historyFailed || fired->subject == model) << fired->subject;
                const char named = AfterReplace(fired) ? 'B' : 'A';
                expected = historyFailed ? std::string{named, 'A'} : std::string{'B', named};
            }
            EXPECT_EQ(std::string() + fixture::WhichState(ReadBytes(history), a.historyBytes(), b.historyBytes()) +
                          fixture::WhichState(ReadBytes(model), a.modelBytes(), b.modelBytes()),
                      expected);
            std::set<std::string> left = {kHistoryName, kModelName};
            if (fired && fired->site == Site::DeleteLeftover)
                left.insert(leftover); // the next save removes it
            EXPECT_EQ(Names(folder), left) << "a temporary file left";
        });
    std::cout << "end of a match: " << injected << " faults injected\n";
}

TEST(SaveFaults, AtStartUpEveryFaultIsToldOrTheFilesAreLoaded)
{
    const SavedState b = fixture::StateB();
    TempFolder temp;
    const std::string base = temp.str();
    fs::create_directories(temp.path() / kDataFolderName);
    fixture::SavePair(base, b);
    MatchHistory loadedHistory;
    OpponentModel loadedModel;
    const int injected = EveryFault(
        {"start-up load", true}, {Site::OpenSource, Site::ReadSource, Site::CloseSource},
        [&](FaultyCalls& calls) {
            loadedHistory = {};
            loadedModel = {};
            return Told(calls, [&] {
                LoadMatchHistory(base, loadedHistory);
                LoadOpponentModel(base, loadedModel);
            });
        },
        [&](const std::string& told, const Fired* fired) {
            // What failed to load is left as it was; what loaded holds the file's values.
            const bool historyFailed = !told.empty() && fired->subject == UnderBase(base, kHistoryFile);
            EXPECT_EQ(loadedHistory, historyFailed ? MatchHistory() : b.history);
            EXPECT_EQ(loadedModel, told.empty() ? b.model : OpponentModel());
        });
    std::cout << "start-up load: " << injected << " faults injected\n";
}

TEST(SaveFaults, InTheFirstRunsCopyEveryFaultIsToldAndTheNextStartCompletesIt)
{
    std::optional<TempFolder> temp;
    std::optional<fixture::FirstRun> f;
    std::map<std::string, std::string> installed;
    DiskFileLookup disk;
    const Scenario path{"first run's copy", false, " per copiarlo"};
    const int injected = EveryFault(
        path,
#ifdef _WIN32
        {Site::OpenSource, Site::ReadSource, Site::CloseSource, Site::OpenTemp, Site::WriteTemp, Site::FlushTemp,
         Site::CloseTemp, Site::Replace},
#else
        {Site::OpenSource, Site::ReadSource, Site::CloseSource, Site::OpenTemp, Site::WriteTemp, Site::CloseTemp,
         Site::Replace, Site::OpenToFlushAll, Site::FlushAll, Site::CloseFolder, Site::FlushTemp, Site::OpenFolder,
         Site::FlushFolder},
#endif
        [&](FaultyCalls& calls) {
            f.reset();
            temp.emplace();
            f.emplace(temp->path());
            f->Ship({{"Suoni/Vittoria1.wav", 3000}, {"Immagini/1.jpg", 2000}});
            installed = Tree(f->install);
            return Told(calls, [&] { PrepareDataFolder(f->paths, disk); });
        },
        [&](const std::string& told, const Fired*) {
            const auto source = Tree(f->install / kDataFolderName);
            const auto copy = Tree(f->player / kDataFolderName);
            // Every file copied is whole, and nothing else is there.
            for (const auto& [name, bytes] : copy) {
                ASSERT_TRUE(source.count(name)) << "left behind: " << name;
                EXPECT_EQ(bytes, source.at(name)) << name << " is torn";
            }
            // The next start takes a folder holding Partite.txt for the player's own: it must be whole.
            if (told.empty() || copy.count(kHistoryName)) {
                EXPECT_EQ(copy, source) << "an unfinished copy taken for the player's folder";
            }
            // The next start completes the copy, and the files load.
            ASSERT_NO_THROW(PrepareDataFolder(f->paths, disk));
            EXPECT_EQ(Tree(f->player / kDataFolderName), source);
            EXPECT_EQ(Tree(f->install), installed) << "the installed folder was written";
            MatchHistory h;
            ASSERT_NO_THROW(LoadMatchHistory(f->paths.playerBase, h));
            EXPECT_EQ(h, fixture::StateB().history);
        });
    std::cout << "first run's copy: " << injected << " faults injected\n";
}

#ifdef __linux__
int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// A descriptor left open at each save would stop the saves after a few hundred matches.
TEST(SaveFaults, AThousandSavesAndLoadsLeaveNoDescriptorOpen)
{
    TempFolder temp;
    const std::string base = temp.str();
    fs::create_directories(temp.path() / "Velbrano");
    fixture::SavePair(base, fixture::StateA());
    const int before = OpenDescriptors();
    MatchHistory h;
    OpponentModel m;
    for (int i = 0; i < 1000; ++i) {
        fixture::SavePair(base, i % 2 ? fixture::StateA() : fixture::StateB());
        LoadMatchHistory(base, h);
        LoadOpponentModel(base, m);
        ASSERT_EQ(OpenDescriptors(), before) << "after " << i + 1 << " saves";
    }
}
#endif

} // namespace
} // namespace velbrano
