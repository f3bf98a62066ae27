#include "storage/data_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "storage/atomic_write.h"
#include "storage/data_paths.h"
#include "storage/native_path.h"
#include "storage/read_whole_file.h"
#include "storage/system_error_text.h"

namespace velbrano {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string MissingMessage(const std::vector<std::string>& searched)
{
    std::string text = "la cartella dei dati di Velbrano non c'è: non esiste nessuno di questi file:";
    for (const std::string& path : searched)
        text += " " + ShownPath(path) + ";";
    if (!searched.empty())
        text.back() = '.';
    return text;
}

std::string ReadSource(const fs::path& from)
{
    try {
        return ReadWholeFile(Utf8FromPath(from), " per copiarlo");
    } catch (const LoadError& e) {
        throw SaveError(e.file, e.problem);
    }
}

// Each file lands whole or not at all, so a file already present is never a half copy and
// can be kept as it is.
void CopyFileIfAbsent(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        return;
    WriteFileAtomically(Utf8FromPath(to), ReadSource(from));
}

void CreateFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw SaveError(Utf8FromPath(folder), "la cartella non si può creare: " + SystemErrorText(ec));
}

bool HoldsBytes(const fs::path& file, const std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    std::string held;
    return in && held.assign(std::istreambuf_iterator<char>(in), {}) == bytes;
}

// Copies the shipped sounds and pictures (Suoni and Immagini, nothing else: on Windows the
// program and its libraries sit beside them). Only reads the source. Nothing is flushed file by
// file (one flush for all follows), so a crash during an earlier copy may have left a file
// short or wrong: one whose bytes differ from its source is copied again. An entry that cannot
// be listed or looked at is an error: skipped, it would be missing from the player's copy for
// good once Partite.txt is there.
void CopyMedia(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    if (!ec) {
        CreateFolder(to);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            const fs::path& source = it->path();
            const fs::file_status status = it->status(ec);
            if (ec)
                throw SaveError(Utf8FromPath(source), "non si può leggere per copiarlo: " + SystemErrorText(ec));
            const fs::path target = to / source.filename();
            if (fs::is_directory(status)) {
                CopyMedia(source, target);
            } else if (fs::is_regular_file(status)) {
                const std::string bytes = ReadSource(source);
                if (!HoldsBytes(target, bytes))
                    WriteFileUnflushed(Utf8FromPath(target), bytes);
            }
        }
    }
    if (ec)
        throw SaveError(Utf8FromPath(from), "la cartella non si può leggere per copiarla: " + SystemErrorText(ec));
}

// Copies the data folder `from` into the player's own folder under `playerBase`, keeping every
// file already there, so what the player's copy learned is never lost.
// Partite.txt is what the probe looks for, so it is copied last: until it is there, the next
// run finds the copy unfinished and completes it. The media are flushed to disk all at once
// before it (one flush instead of two per file, a first start some 25 ms sooner); the saved
// files are each flushed as they are written.
void CopyIntoPlayersFolder(const fs::path& from, const std::string& playerBase)
{
    const fs::path to = PathFromUtf8(playerBase) / kDataFolderName;
    CreateFolder(to);
    for (const char* media : {kSoundFolderName, kPictureFolderName}) {
        // A missing one is not the copy's to report: the sounds and pictures warn of it.
        std::error_code ec;
        if (fs::status(from / media, ec).type() != fs::file_type::not_found)
            CopyMedia(from / media, to / media);
    }
    FlushFileSystem(Utf8FromPath(to));
    CopyFileIfAbsent(from / kModelName, to / kModelName);
    CopyFileIfAbsent(from / kHistoryName, to / kHistoryName);
}

// Where the player's folder comes from, for the error when there is none.
#ifdef _WIN32
constexpr const char* kNoPlayersFolderWhy = " (APPDATA non è impostata)";
#else
constexpr const char* kNoPlayersFolderWhy = " (né XDG_DATA_HOME né HOME è un percorso assoluto)";
#endif

// The folder a probe path names its file in: the data folder itself.
std::string FolderOf(const std::string& probePath)
{
    const std::size_t end = probePath.find_last_of("/\\");
    return end == std::string::npos ? std::string() : probePath.substr(0, end);
}

// Every candidate is probed, in order; each success overwrites the previous one.
const Candidate* LastFound(const std::vector<Candidate>& candidates, FileLookup& lookup)
{
    const Candidate* found = nullptr;
    for (const Candidate& c : candidates) {
        if (lookup.storedName(c.probePath) == std::optional<std::string>(kHistoryName))
            found = &c;
    }
    return found;
}

// The player's own folder is used as it is; any other found is copied there first. Told apart
// by the data folder, not the base: a program's folder other than "Velbrano" directly under
// the player's base shares that base.
std::string UseInPlayersFolder(const DataFolders& folders, const Candidate& found)
{
    const std::string from = FolderOf(found.probePath);
    if (!folders.playerBase.empty() && from == folders.playerBase + kDataFolderName)
        return folders.playerBase;
    if (folders.playerBase.empty())
        throw SaveError(from, "manca una cartella del giocatore dove tenere ciò che Velbrano impara" +
                                  std::string(kNoPlayersFolderWhy));
    CopyIntoPlayersFolder(PathFromUtf8(from), folders.playerBase);
    return folders.playerBase;
}

} // namespace

std::optional<std::string> DiskFileLookup::storedName(const std::string& path)
{
    const fs::path p = PathFromUtf8(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return std::nullopt;
    // The listing holds the names as stored; on a case-insensitive file system "PARTITE.TXT"
    // answers for "Partite.txt", and the listing is what tells them apart.
    const std::string wanted = Utf8FromPath(p.filename());
    std::optional<std::string> folded;
    fs::path folder = p.parent_path();
    if (folder.empty())
        folder = ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = Utf8FromPath(it->path().filename());
        if (name == wanted)
            return name;
        if (SameIgnoringAsciiCase(name, wanted))
            folded = std::move(name);
    }
    return folded;
}

const std::vector<Candidate>& WindowsCandidates()
{
    static const std::vector<Candidate> candidates = [] {
        const char* const bases[] = {
            "C:\\Programmi(x86)\\",       "C:\\Program Files\\",
            "C:\\ProgramFiles\\",         "C:\\Program Files (x86)\\",
            "C:\\ProgramFiles (x86)\\",   "C:\\ProgramFiles(x86)\\",
            "C:\\Programmi\\",
        };
        std::vector<Candidate> list;
        for (const char* base : bases)
            list.push_back({std::string(base) + kDataFolderName + "\\" + kHistoryName, base});
        return list;
    }();
    return candidates;
}

std::string LocateDataFolder(const std::vector<Candidate>& candidates, FileLookup& lookup,
                             const std::string& initial)
{
    const Candidate* found = LastFound(candidates, lookup);
    return found ? found->base : initial;
}

DataFolderMissing::DataFolderMissing(std::vector<std::string> searched_)
    : std::runtime_error(MissingMessage(searched_)), searched(std::move(searched_))
{
}

DataFolders LinuxCandidates(const std::string& executableDir, const char* xdgDataHome,
                            const char* home)
{
    DataFolders folders;
    // Relative values are ignored, as the XDG rules ask: they would depend on the working folder.
    if (xdgDataHome && xdgDataHome[0] == '/')
        folders.playerBase = std::string(xdgDataHome) + "/";
    else if (home && home[0] == '/')
        folders.playerBase = std::string(home) + "/.local/share/";

    std::vector<std::string> bases = {"/usr/share/", "/usr/local/share/",
                                      executableDir + "/../share/", executableDir + "/"};
    if (!folders.playerBase.empty())
        bases.push_back(folders.playerBase);
    for (const std::string& base : bases)
        folders.candidates.push_back({base + kDataFolderName + "/" + kHistoryName, base});
    return folders;
}

DataFolders WindowsFolders(const std::string& executableDir, const std::string& appData)
{
    DataFolders folders;
    folders.candidates = WindowsCandidates();
    if (!executableDir.empty()) {
        // Its base is the folder above, so base + "\\Velbrano" names it when it has the name the
        // installer and the zip give it; the copy is taken from the folder itself, whatever its name.
        const std::string above = FolderOf(executableDir);
        folders.candidates.push_back({executableDir + "\\" + kHistoryName, above.empty() ? "" : above + "\\"});
    }
    if (!appData.empty()) {
        folders.playerBase = appData.back() == '\\' ? appData : appData + "\\";
        folders.candidates.push_back({folders.playerBase + kDataFolderName + "\\" + kHistoryName, folders.playerBase});
    }
    return folders;
}

std::string PrepareDataFolder(const DataFolders& folders, FileLookup& lookup)
{
    const Candidate* found = LastFound(folders.candidates, lookup);
    if (!found) {
        std::vector<std::string> searched;
        for (const Candidate& c : folders.candidates)
            searched.push_back(c.probePath);
        throw DataFolderMissing(std::move(searched));
    }
    return UseInPlayersFolder(folders, *found);
}

std::string PrepareWindowsDataFolder(const DataFolders& folders, FileLookup& lookup)
{
    const Candidate* found = LastFound(folders.candidates, lookup);
    return found ? UseInPlayersFolder(folders, *found) : kWindowsInitialBase;
}

} // namespace velbrano
