#pragma once
#include <filesystem>
#include <string>

#include "engine/ports.h"

// Quiet stand-ins for the platform, for runs nobody watches (the arena, the benchmarks): unlike
// the strict fakes they check nothing, so they can play thousands of matches unattended.
namespace velbrano::testing {

// Game time, in seconds: the arena moves it on by the length of a throw, the replay of a
// recorded stream sets it to each click.
class PlayClock : public Clock {
public:
    int minute() override { return static_cast<int>(m_seconds / 60 % 60); }
    int second() override { return static_cast<int>(m_seconds % 60); }
    void advance(long long seconds) { m_seconds += seconds; }
    void set(long long seconds) { m_seconds = seconds; } // not negative

private:
    long long m_seconds = 9 * 3600; // a morning
};

class Silence : public SoundPlayers {
public:
    void bind(int, const std::string&) override {}
    void send(int, SoundCommand) override {}
};

// For callers that run the timer handlers themselves, so the timers' changes need no keeping.
class NoTimers : public TimerService {
public:
    void timerChanged(TimerId, bool, int) override {}
};

class DesignScreen : public ScreenInfo {
public:
    float widthTwips() override;
    float heightTwips() override;
};

// Creates base/Velbrano with the design Partite.txt and MemoriaVelbrano.txt, written by the
// game's own savers; returns the base as the game's lblDir.
std::string MakeDesignDataFolder(const std::filesystem::path& base);

} // namespace velbrano::testing
