#pragma once
#include <functional>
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
    std::string probePath; // the candidate followed by the data folder's Partite.txt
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

// The Linux candidates: /usr/share/, /usr/local/share/, <exe>/../share/, <exe>/, and last the
// player's own folder ($XDG_DATA_HOME/ when absolute, else $HOME/.local/share/).
struct LinuxFolders {
    std::vector<Candidate> candidates; // in probe order, the player's own last
    std::string playerBase;
};
LinuxFolders LinuxCandidates(const std::string& executableDir, const char* xdgDataHome, const char* home);

// Finds the data folder and returns the base to use as lblDir. When the folder found is not
// the player's own, the whole Velbrano folder is first copied into the player's folder and
// that copy is used, so learning is kept where the player can write and an installed copy is
// never written. Throws DataFolderMissing, or SaveError when the copy fails.
std::string PrepareDataFolder(const LinuxFolders& folders, FileLookup& lookup);

// Whether a save can go to this folder: it takes a new file, and the saved files in it, where
// they exist, can be written.
bool CanWriteFolder(const std::string& folder);

// Windows: probes the candidates and returns the base found, or kWindowsInitialBase when there
// is none. A folder found that cannot be written (under Program Files, for a player without
// administrator rights) is copied once into the player's own folder under `playerBase`
// (%APPDATA%\), as on Linux, and that copy is used from then on. Throws SaveError when the
// copy fails.
std::string PrepareWindowsDataFolder(const std::vector<Candidate>& candidates, const std::string& playerBase,
                                     FileLookup& lookup,
                                     const std::function<bool(const std::string&)>& canWrite);

} // namespace velbrano
