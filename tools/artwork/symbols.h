#pragma once
#include <QPainter>

namespace velbrano::artwork {

// The three moves in the game's order: 1 scissors, 2 rock, 3 paper.
enum class Move { Scissors = 1, Rock = 2, Paper = 3 };

// Paints the white move object with its black outline and shadow, centred in the design square.
// The ground is the caller's: the same object sits on grey, green or red grounds.
void paintMove(QPainter& painter, Move move, qreal outline = 12.0);

// Only the scissors, without shadow, for the icon; `outline` in design units.
void paintScissors(QPainter& painter, qreal outline, bool withShadow);

} // namespace velbrano::artwork
