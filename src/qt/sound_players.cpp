#include "qt/sound_players.h"

#include "storage/data_paths.h"

#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "media/wav_check.h"
#include "qt/held_qt_messages.h"

namespace velbrano {

namespace {

// A bad index fails when it is given, not later when the players are released.
std::size_t Slot(int index)
{
    if (index < 0 || index >= static_cast<int>(SoundTable.size()))
        throw std::out_of_range("no sound player " + std::to_string(index));
    return static_cast<std::size_t>(index);
}

// Qt's PulseAudio backend names its connection "QtPulseAudio:" and the process number, whatever
// the application is called, and gives no icon. As it connects, libpulse (15 and later) lets
// PULSE_PROP_OVERRIDE replace the properties the program gave, with PulseAudio and with
// PipeWire's PulseAudio server alike (PULSE_PROP only adds to them): the sound settings then
// show the game's name and its menu entry's icon. What the player put there comes after, so
// it still wins.
void IntroduceToTheSoundServer()
{
    static bool introduced = false;
    if (std::exchange(introduced, true))
        return;
    const auto quoted = [](const QString& value) {
        QByteArray text = value.toUtf8();
        text.replace('\\', "\\\\").replace('\'', "\\'");
        return "'" + text + "'";
    };
    QByteArray properties = "application.name=" + quoted(QGuiApplication::applicationDisplayName());
    if (!QGuiApplication::desktopFileName().isEmpty())
        properties += " application.icon_name=" + quoted(QGuiApplication::desktopFileName());
    if (const QByteArray players = qgetenv("PULSE_PROP_OVERRIDE"); !players.isEmpty())
        properties += ' ' + players;
    qputenv("PULSE_PROP_OVERRIDE", properties);
}

// Qt 6.4's PulseAudio output opens the stream of each play asking for the buffer the server
// granted the play before, and the server grants a quarter less each time: after some nine
// plays an effect's buffer is smaller than what Qt writes at once, and it stays silent for good
// while it reports playing. A source set anew gives the effect a new output, which asks for the
// server's default again; the file is read again, a matter of milliseconds.
void RenewOutput(QSoundEffect& effect)
{
    const QUrl source = effect.source();
    effect.setSource(QUrl());
    effect.setSource(source);
}

} // namespace

bool QtSoundPlayers::DefaultOutputExists()
{
    // With no sound server Qt's backend explains its failure in its own words: the one line
    // haveOutput() writes says it for the player, so those are passed on only when there is
    // an output after all.
    return AskHoldingQtMessages([] { return !QMediaDevices::defaultAudioOutput().isNull(); });
}

QtSoundPlayers::QtSoundPlayers(std::function<bool()> hasOutput) : m_hasOutput(std::move(hasOutput)) {}
QtSoundPlayers::~QtSoundPlayers() = default;

void QtSoundPlayers::hold() { m_held = true; }

void QtSoundPlayers::release()
{
    m_held = false;
    const std::vector<Noted> noted = std::move(m_noted);
    m_noted.clear();
    for (const Noted& n : noted) {
        if (n.command)
            carryOut(n.index, *n.command);
        else
            open(n.index, n.path);
    }
}

void QtSoundPlayers::close()
{
    m_closed = true;
    // An effect destroyed stops its output, and the output gives its stream back to the
    // system there and then, before this returns.
    for (auto& effect : m_effects)
        effect.reset();
}

void QtSoundPlayers::bind(int index, const std::string& path)
{
    Slot(index);
    if (m_held)
        m_noted.push_back({index, std::nullopt, path});
    else
        open(index, path);
}

void QtSoundPlayers::send(int index, SoundCommand command)
{
    Slot(index);
    if (m_held)
        m_noted.push_back({index, command, {}});
    else
        carryOut(index, command);
}

void QtSoundPlayers::open(int index, const std::string& path)
{
    if (m_closed)
        return;
    auto& effect = m_effects[Slot(index)];
    effect.reset();
    // QSoundEffect never leaves Loading on a file that is not a WAV, and says nothing about
    // which file it was: check it here and name it.
    if (const auto problem = WavProblem(path)) {
        std::cerr << "velbrano: suono " << index << " \"" << ShownPath(path) << "\": " << *problem
                  << "; resterà muto\n";
        return;
    }
    if (!haveOutput())
        return;
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    m_played[Slot(index)] = false;
}

void QtSoundPlayers::carryOut(int index, SoundCommand command)
{
    QSoundEffect* effect = m_effects[Slot(index)].get();
    if (!effect)
        return;
    switch (command) {
    case SoundCommand::Open:
        break; // the effect loads its file as soon as it has a source
    case SoundCommand::Prev:
        effect->stop();
        break;
    case SoundCommand::Play:
        if (std::exchange(m_played[Slot(index)], true))
            RenewOutput(*effect);
        effect->play();
        break;
    }
}

bool QtSoundPlayers::haveOutput()
{
    if (!m_haveOutput) {
        IntroduceToTheSoundServer(); // before the first connection to it
        m_haveOutput = m_hasOutput();
        if (!*m_haveOutput)
            std::cerr << "velbrano: nessun dispositivo audio: si gioca senza suono\n";
    }
    return *m_haveOutput;
}

const QSoundEffect* QtSoundPlayers::effect(int index) const
{
    return m_effects[Slot(index)].get();
}

} // namespace velbrano
