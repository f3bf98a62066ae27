#pragma once
#include <QPainter>
#include <QSize>

namespace velbrano::artwork {

// The title "VELBRANO" in red outlined capitals on a transparent ground.
void paintBanner(QPainter& painter, QSize size);

} // namespace velbrano::artwork
