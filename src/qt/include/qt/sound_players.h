#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "media/sound_table.h"

class QSoundEffect;

namespace velbrano {

// The 26 sound players as one QSoundEffect each: they overlap, and a replay starts over.
// A file that fails the WAV check is reported once on standard error and stays silent.
// Held, the players only note what they are told and open when released. With no sound output
// at all they say so in one line and stay silent, instead of one warning of Qt's per sound.
class QtSoundPlayers : public SoundPlayers {
public:
    // Whether the system has a sound output: the default of the constructor's question.
    static bool DefaultOutputExists();

    // hasOutput is asked once, when the first player opens: asking starts the sound system,
    // which the first frame does not wait for.
    explicit QtSoundPlayers(std::function<bool()> hasOutput = DefaultOutputExists);
    ~QtSoundPlayers() override;
    QtSoundPlayers(const QtSoundPlayers&) = delete;
    QtSoundPlayers& operator=(const QtSoundPlayers&) = delete;

    void bind(int index, const std::string& path) override;
    void send(int index, SoundCommand command) override;

    // Opening 26 effects and connecting to the sound server take milliseconds the first frame
    // does not need: the program holds the players until its window is on screen, then
    // releases them, and every bind and command noted meanwhile is carried out in order, the
    // start-up sound included.
    void hold();
    void release();

    // Stops every sound and lets each output go, for good: whatever comes after is ignored.
    // Called as the program ends, so that no sound is playing, or starting, when it does.
    void close();

    // The effect behind a player, or nullptr while it is silent; for probes and tests.
    const QSoundEffect* effect(int index) const;

private:
    void open(int index, const std::string& path);
    void carryOut(int index, SoundCommand command);
    bool haveOutput();

    std::array<std::unique_ptr<QSoundEffect>, SoundTable.size()> m_effects;
    std::array<bool, SoundTable.size()> m_played{}; // since the effect was made
    std::function<bool()> m_hasOutput;
    std::optional<bool> m_haveOutput; // asked and answered
    bool m_held = false;
    bool m_closed = false;
    struct Noted {
        int index;
        std::optional<SoundCommand> command; // none: a bind to path
        std::string path;
    };
    std::vector<Noted> m_noted;
};

} // namespace velbrano
