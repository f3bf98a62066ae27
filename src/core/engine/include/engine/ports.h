#pragma once
#include <cstdint>
#include <string>

// The small interfaces through which the core reaches the platform. The real ones: the clock
// and the random sequence here in the engine (SystemClock, SeededRandom), the sound players,
// the timers and the screen in the Qt layer; tests give fakes, so every rule runs
// deterministically without a display.
namespace velbrano {

// The local wall clock; ClockPick reads the minute, then the second, each on its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int minute() = 0; // 0..59
    virtual int second() = 0; // 0..59
};

// The one pseudo-random sequence of the system: uniform single-precision values in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(std::uint32_t seed) = 0;
    virtual float next() = 0;
};

enum class SoundCommand { Open, Prev, Play };

// The 26 sound players, addressed by their index in the sound table.
class SoundPlayers {
public:
    virtual ~SoundPlayers() = default;
    virtual void bind(int index, const std::string& path) = 0;
    virtual void send(int index, SoundCommand command) = 0;
};

enum class TimerId { Gioca, Tempo, Riprendi };

// Told whenever a cycle timer is enabled or disabled; enabling starts its interval afresh.
class TimerService {
public:
    virtual ~TimerService() = default;
    virtual void timerChanged(TimerId id, bool enabled, int intervalMs) = 0;
};

// The screen's size in twips (its logical pixels times 15), read at start-up and at match end.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual float widthTwips() = 0;
    virtual float heightTwips() = 0;
};

} // namespace velbrano
