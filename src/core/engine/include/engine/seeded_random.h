#pragma once
#include <cstdint>
#include <random>

#include "engine/ports.h"

namespace velbrano {

// A Mersenne Twister giving uniform single-precision values in [0, 1).
class SeededRandom : public RandomSource {
public:
    void seed(std::uint32_t seed) override { m_engine.seed(seed); }
    float next() override;

private:
    std::mt19937 m_engine;
};

// A seed from the system clock, so that every run draws a different sequence.
std::uint32_t SeedFromClock();

} // namespace velbrano
