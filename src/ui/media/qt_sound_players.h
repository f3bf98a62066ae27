#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/ports.h"
#include "ui/media/sound_table.h"

class QSoundEffect;

namespace velbrano {

// The 26 sound players as one QSoundEffect each: they overlap, and a replay starts over.
// A file that fails the WAV check is reported once on standard error and stays silent.
class QtSoundPlayers : public SoundPlayers {
public:
    QtSoundPlayers();
    ~QtSoundPlayers() override;
    QtSoundPlayers(const QtSoundPlayers&) = delete;
    QtSoundPlayers& operator=(const QtSoundPlayers&) = delete;

    void bind(int index, const std::string& path) override;
    void send(int index, SoundCommand command) override;

    // The effect behind a player, or nullptr while it is silent; for probes and tests.
    const QSoundEffect* effect(int index) const;

private:
    std::array<std::unique_ptr<QSoundEffect>, SoundTable.size()> m_effects;
};

} // namespace velbrano
