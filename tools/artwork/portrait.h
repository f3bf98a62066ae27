#pragma once
#include <QPainter>
#include <QSize>

namespace velbrano::artwork {

// The opponent's card: a speech bubble at the left pointing at a drawn likeness of a bearded
// mathematician, with an empty white caption box under him. The game writes the bubble's text
// and the caption over this picture, so both areas stay blank here.
void paintPortrait(QPainter& painter, QSize size);

} // namespace velbrano::artwork
