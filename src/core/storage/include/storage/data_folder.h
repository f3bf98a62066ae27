#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velbrano {

// Reports the stored name of the ordinary file at a path ("Partite.txt"), if there is one.
class FileLookup {
public:
    virtual ~FileLookup() = default;
    virtual std::optional<std::string> storedName(const std::string& path) = 0;
};

// The real file system.
class DiskFileLookup : public FileLookup {
public:
    std::optional<std::string> storedName(const std::string& path) override;
};

struct Candidate {
    std::string probePath; // a data folder followed by Partite.txt: the folder is copied from there
    std::string base;      // the text lblDir takes when the probe succeeds
};

// The seven base folders of a Windows installation, in probe order.
const std::vector<Candidate>& WindowsCandidates();
// lblDir's design value, kept when no candidate holds the history.
inline constexpr const char* kWindowsInitialBase = "C:\\Programmi";

// Probes every candidate in order; each success overwrites the previous one, so the last
// candidate holding a file named exactly "Partite.txt" wins. None: the initial value stays.
std::string LocateDataFolder(const std::vector<Candidate>& candidates, FileLookup& lookup,
                             const std::string& initial);

// No candidate holds the saved history.
class DataFolderMissing : public std::runtime_error {
public:
    explicit DataFolderMissing(std::vector<std::string> searched);
    std::vector<std::string> searched;
};

// The folders probed, in probe order, and the player's own base, where the game learns.
struct DataFolders {
    std::vector<Candidate> candidates; // the player's own last
    std::string playerBase;            // empty when the player has none
};

// The Linux candidates: /usr/share/, /usr/local/share/, <exe>/../share/, <exe>/, and last the
// player's own folder ($XDG_DATA_HOME/ when absolute, else $HOME/.local/share/).
DataFolders LinuxCandidates(const std::string& executableDir, const char* xdgDataHome, const char* home);

// The Windows candidates: the seven of WindowsCandidates(), first and in their order; then the
// program's own folder, which is itself a data folder (the installer, for all users or only for
// the player, and the portable zip put velbrano.exe beside Partite.txt); and last the player's
// own folder, %APPDATA%\. An empty executableDir or appData leaves that candidate out.
DataFolders WindowsFolders(const std::string& executableDir, const std::string& appData);

// Finds the data folder and returns the base to use as lblDir. When the folder found is not
// the player's own, the whole Velbrano folder is first copied into the player's folder and
// that copy is used, so learning is kept where the player can write and a folder found
// elsewhere (installed, or one the player kept from an older version) is never written.
// Throws DataFolderMissing, or SaveError when the copy fails.
std::string PrepareDataFolder(const DataFolders& folders, FileLookup& lookup);

// The same on Windows, where a run that finds no folder keeps lblDir's design value,
// kWindowsInitialBase, and the loading of the history names the file that is missing. The
// player's folder wins however the game is started: one "as administrator", which could write
// an installed folder, learns in the player's copy too.
std::string PrepareWindowsDataFolder(const DataFolders& folders, FileLookup& lookup);

} // namespace velbrano
