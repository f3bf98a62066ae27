#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/match_history.h"
#include "opponent/opponent_model.h"
#include "storage/data_folder.h"
#include "storage/saved_files.h"
#include "support/temp_folder.h"

namespace velbrano::fixture {

// Two whole states of the saved pair, as the end of two matches leaves them.
struct SavedState {
    MatchHistory history;
    OpponentModel model;
    std::string historyBytes() const { return FormatMatchHistory(history); }
    std::string modelBytes() const { return FormatOpponentModel(model); }
};

inline SavedState StateA() { return {}; }

inline SavedState StateB()
{
    SavedState s;
    s.history.lblPartita = "1";
    s.history.entries(1) = {true, "4", 49152, "1", s.history.entries(1).top};
    s.history.lblPartiteVinteH = "1";
    s.model.lblStato(4).text = "3";
    s.model.lblIniziali(2).text = "3";
    return s;
}

// The end of a match: the history, then the model.
inline void SavePair(const std::string& base, const SavedState& s)
{
    SaveMatchHistory(base, s.history);
    SaveOpponentModel(base, s.model);
}

// Which of the two states some bytes are: 'A', 'B', or '?' for neither.
inline char WhichState(const std::string& bytes, const std::string& a, const std::string& b)
{
    return bytes == a ? 'A' : bytes == b ? 'B' : '?';
}

// An installed data folder under root/usr/share and a player's folder under
// root/home/.local/share that has none yet: the first run's copy goes from one to the other.
struct FirstRun {
    std::filesystem::path install;
    std::filesystem::path player;
    DataFolders paths;

    explicit FirstRun(const std::filesystem::path& root)
        : install(root / "usr" / "share"), player(root / "home" / ".local" / "share")
    {
        paths.candidates.push_back({install.string() + "/Velbrano/Partite.txt", install.string() + "/"});
        paths.playerBase = player.string() + "/";
        paths.candidates.push_back({paths.playerBase + "Velbrano/Partite.txt", paths.playerBase});
    }

    // Installs both saved files of state B and the given media, each of its size in bytes.
    void Ship(const std::map<std::string, std::size_t>& media) const
    {
        const std::filesystem::path v = install / "Velbrano";
        WriteBytes(v / "Partite.txt", StateB().historyBytes());
        WriteBytes(v / "MemoriaVelbrano.txt", StateB().modelBytes());
        for (const auto& [name, size] : media)
            WriteBytes(v / name, std::string(size, name.back()));
    }
};

// Every file and folder under folder, hidden ones included, each file as its size and a hash
// of its bytes: equal trees hold the same bytes, and a difference prints in a line or two.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec))
        return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        std::string shown = "<dir>";
        if (e.is_regular_file()) {
            const std::string bytes = ReadBytes(e.path());
            shown = std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
        }
        files[std::filesystem::relative(e.path(), folder).generic_string()] = shown;
    }
    return files;
}

} // namespace velbrano::fixture
