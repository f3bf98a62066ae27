#pragma once
#include <QPainter>

namespace velbrano::artwork {

// The timeout picture: a white twin-bell alarm clock, ringing, on a pink ground.
void paintAlarmClock(QPainter& painter);

} // namespace velbrano::artwork
