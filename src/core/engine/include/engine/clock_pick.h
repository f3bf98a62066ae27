#pragma once
#include "engine/ports.h"

namespace velbrano {

// The one random draw of the game: a whole number from 1 to n (n >= 1) that mixes the
// pseudo-random sequence with the minute and second of the clock.
int ClockPick(int n, RandomSource& random, Clock& clock);

} // namespace velbrano
