#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ports.h"

namespace velbrano::testing {

// The fakes are strict: a draw or a sound the test did not expect fails the running test, so
// a handler that draws once too often or plays one sound too many cannot pass unseen.

// Fixed minute and second.
class FakeClock : public Clock {
public:
    int m = 0;
    int s = 0;
    int minute() override { return m; }
    int second() override { return s; }
};

// Hands out the queued values of u, one per draw. A draw with nothing queued fails the test,
// and so do values still queued when the fake goes: every draw must be the one expected.
class FakeRandom : public RandomSource {
public:
    FakeRandom() = default;
    FakeRandom(const FakeRandom&) = delete;
    FakeRandom& operator=(const FakeRandom&) = delete;
    ~FakeRandom() override
    {
        if (!values.empty())
            ADD_FAILURE() << values.size() << " queued random draw(s) never made";
    }

    std::deque<float> values;
    std::uint32_t seeded = 0;
    int drawn = 0;
    void seed(std::uint32_t seed) override { seeded = seed; }
    float next() override
    {
        ++drawn;
        if (values.empty() && m_anyDraw)
            return *m_anyDraw;
        if (values.empty()) {
            ADD_FAILURE() << "random draw " << drawn << " was not expected: nothing was queued for it";
            return 0.0f;
        }
        const float u = values.front();
        values.pop_front();
        return u;
    }
    // Queues the u that makes ClockPick(n) return r on a clock at 0 minutes 0 seconds. It lies
    // at the top of r's interval, so a draw made of n + 1 instead of n gives another number.
    void pick(int r, int n) { values.push_back((static_cast<float>(r) - 0.01f) / static_cast<float>(n)); }
    // For a test whose subject is not the draws (a long unscripted match): from now on a draw
    // with nothing queued gives u instead of failing.
    void allowAnyDraw(float u = 0.0f) { m_anyDraw = u; }

private:
    std::optional<float> m_anyDraw;
};

// Lists every bind and command sent to the players, in the order they arrive. A sound played
// after the test last looked (with played() or clear()) fails the test when the fake goes:
// every sound must be checked.
class RecordingSounds : public SoundPlayers {
public:
    struct Call {
        int index;
        std::string what; // "bind " and the bound path, or "Open", "Prev", "Play"
        bool operator==(const Call&) const = default;
        friend void PrintTo(const Call& c, std::ostream* os) { *os << c.index << " " << c.what; }
    };

    RecordingSounds() = default;
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;
    ~RecordingSounds() override
    {
        std::vector<int> unchecked;
        for (std::size_t i = m_checked; i < calls.size(); ++i)
            if (calls[i].what == "Play")
                unchecked.push_back(calls[i].index);
        if (!unchecked.empty())
            ADD_FAILURE() << ::testing::PrintToString(unchecked) << " played but never checked";
    }

    std::vector<Call> calls;
    void bind(int index, const std::string& path) override { calls.push_back({index, "bind " + path}); }
    void send(int index, SoundCommand command) override
    {
        static const char* const names[] = {"Open", "Prev", "Play"};
        calls.push_back({index, names[static_cast<int>(command)]});
    }
    // The indices that were played since the last clear(), in order; the test has now seen them.
    std::vector<int> played()
    {
        m_checked = calls.size();
        std::vector<int> out;
        for (const Call& call : calls)
            if (call.what == "Play")
                out.push_back(call.index);
        return out;
    }
    // Forgets every call so far: what was played before is not this test's subject.
    void clear()
    {
        calls.clear();
        m_checked = 0;
    }

private:
    std::size_t m_checked = 0;
};

// Records what the game enables and disables; tests fire ticks themselves.
class FakeTimers : public TimerService {
public:
    std::vector<std::pair<TimerId, bool>> changes;
    void timerChanged(TimerId id, bool enabled, int) override { changes.emplace_back(id, enabled); }
};

} // namespace velbrano::testing
