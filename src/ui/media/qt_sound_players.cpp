#include "ui/media/qt_sound_players.h"

#include <QSoundEffect>
#include <QUrl>
#include <iostream>

namespace velbrano {

QtSoundPlayers::QtSoundPlayers() = default;
QtSoundPlayers::~QtSoundPlayers() = default;

void QtSoundPlayers::bind(int index, const std::string& path)
{
    auto& effect = m_effects.at(static_cast<std::size_t>(index));
    effect.reset();
    // QSoundEffect never leaves Loading on a file that is not a WAV, and says nothing about
    // which file it was: check it here and name it.
    if (const auto problem = WavProblem(path)) {
        std::cerr << "velbrano: sound " << index << " \"" << path << "\": " << *problem
                  << "; it will stay silent\n";
        return;
    }
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtSoundPlayers::send(int index, SoundCommand command)
{
    QSoundEffect* effect = m_effects.at(static_cast<std::size_t>(index)).get();
    if (!effect)
        return;
    switch (command) {
    case SoundCommand::Open:
        break; // the effect loads its file as soon as it has a source
    case SoundCommand::Prev:
        effect->stop();
        break;
    case SoundCommand::Play:
        effect->play();
        break;
    }
}

const QSoundEffect* QtSoundPlayers::effect(int index) const
{
    return m_effects.at(static_cast<std::size_t>(index)).get();
}

} // namespace velbrano
