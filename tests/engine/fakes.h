#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/ports.h"

namespace velbrano::testing {

// Fixed minute and second.
class FakeClock : public Clock {
public:
    int m = 0;
    int s = 0;
    int minute() override { return m; }
    int second() override { return s; }
};

// Hands out queued values of u; 0 once the queue is empty.
class FakeRandom : public RandomSource {
public:
    std::deque<float> values;
    std::uint32_t seeded = 0;
    int drawn = 0;
    void seed(std::uint32_t seed) override { seeded = seed; }
    float next() override
    {
        ++drawn;
        if (values.empty())
            return 0.0f;
        const float u = values.front();
        values.pop_front();
        return u;
    }
    // Queues the u that makes ClockPick(n) return r on a clock at 0 minutes 0 seconds.
    void pick(int r, int n) { values.push_back((static_cast<float>(r) - 0.5f) / static_cast<float>(n)); }
};

// Lists every command sent to the players.
class RecordingSounds : public SoundPlayers {
public:
    std::vector<std::pair<int, std::string>> bound;
    std::vector<std::pair<int, SoundCommand>> commands;
    void bind(int index, const std::string& path) override { bound.emplace_back(index, path); }
    void send(int index, SoundCommand command) override { commands.emplace_back(index, command); }
    // The indices that were played ("Play" commands), in order.
    std::vector<int> played() const
    {
        std::vector<int> out;
        for (const auto& [index, command] : commands)
            if (command == SoundCommand::Play)
                out.push_back(index);
        return out;
    }
    void clear() { commands.clear(); }
};

// Records what the game enables and disables; tests fire ticks themselves.
class FakeTimers : public TimerService {
public:
    std::vector<std::pair<TimerId, bool>> changes;
    void timerChanged(TimerId id, bool enabled, int) override { changes.emplace_back(id, enabled); }
};

class FakeScreen : public ScreenInfo {
public:
    float width = 15360;
    float height = 11520;
    float widthTwips() override { return width; }
    float heightTwips() override { return height; }
};

} // namespace velbrano::testing
