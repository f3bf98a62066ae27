#include "engine/seeded_random.h"

namespace velbrano {

float SeededRandom::next()
{
    // The top 24 bits fill a float's mantissa exactly, so 1.0 can never come out
    // (std::generate_canonical<float> may round up to it).
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}

} // namespace velbrano
