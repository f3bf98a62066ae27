#include "engine/seeded_random.h"

#include <chrono>

namespace velbrano {

float SeededRandom::next()
{
    // The top 24 bits fill a float's mantissa exactly, so 1.0 can never come out
    // (std::generate_canonical<float> may round up to it).
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}

std::uint32_t SeedFromClock()
{
    // The high and low bits of the time mixed: runs a few seconds apart still differ.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

} // namespace velbrano
