#include "media/sound_table.h"

#include "storage/data_paths.h"

namespace velbrano {

std::string SoundPath(const std::string& lblDir, int index)
{
    return UnderBase(lblDir, kSoundFolder) + std::string(SoundTable.at(static_cast<std::size_t>(index)).file);
}

void OpenSounds(SoundPlayers& players, const std::string& lblDir)
{
    const int count = static_cast<int>(SoundTable.size());
    // Every player gets its file before any is opened.
    for (int i = 0; i < count; ++i)
        players.bind(i, SoundPath(lblDir, i));
    for (int i = 0; i < count; ++i) {
        players.send(i, SoundCommand::Open);
        players.send(i, SoundCommand::Prev);
    }
}

void PlaySound(SoundPlayers& players, int index)
{
    // Rewinding first makes a sound that is still playing start again from its beginning.
    players.send(index, SoundCommand::Prev);
    players.send(index, SoundCommand::Play);
}

} // namespace velbrano
