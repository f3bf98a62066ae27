// Plays cues through the game's own sound players, for the playback test.
//
//   sound_probe [--deadline-ms N] <base folder> <step>...
//   sound_probe --list
//
// The players are opened from <base folder> as at start-up, under the game's own names. Each step is either a sound index
// (played at once) or "+MS" (the next step comes MS milliseconds later). It prints "playing i"
// and "stopped i" as the effects report them and, at the end, "most at once: N". Exit status:
// 0 when every sound has finished, 2 when one still plays at the deadline, 1 on bad arguments.
// --list prints the players' files by index, one a line, and exits.

#include <QCoreApplication>
#include <QSoundEffect>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "qt/application_names.h"
#include "qt/sound_players.h"
#include "media/sound_table.h"

using namespace velbrano;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: sound_probe [--deadline-ms N] <base folder> <index | +ms>...\n");
    return 1;
}

int Run(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const SoundCue& sound : SoundTable)
            std::printf("%.*s\n", static_cast<int>(sound.file.size()), sound.file.data());
        return 0;
    }
    QCoreApplication app(argc, argv);
    NameTheApplication(); // the sound server sees the game, as it would
    std::vector<std::string> args(argv + 1, argv + argc);
    int deadlineMs = 15000;
    if (args.size() >= 2 && args[0] == "--deadline-ms") {
        deadlineMs = std::stoi(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return Usage();
    const std::string base = args[0];
    const std::vector<std::string> steps(args.begin() + 1, args.end());
    for (const auto& step : steps) {
        const std::string digits = step.starts_with('+') ? step.substr(1) : step;
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
            return Usage();
        if (!step.starts_with('+') && std::stoi(digits) >= static_cast<int>(SoundTable.size()))
            return Usage();
    }

    QtSoundPlayers players;
    OpenSounds(players, base);
    // Destroyed before the players, so a stopping effect no longer reaches the bookkeeping.
    QObject watcher;

    const int count = static_cast<int>(SoundTable.size());
    int playingNow = 0;
    int mostAtOnce = 0;
    std::size_t next = 0;
    bool started = false;

    auto finished = [&] { return started && next == steps.size() && playingNow == 0; };
    auto quitWhenFinished = [&] {
        if (finished())
            QCoreApplication::exit(0);
    };
    for (int i = 0; i < count; ++i) {
        const QSoundEffect* effect = players.effect(i);
        if (!effect)
            continue;
        QObject::connect(effect, &QSoundEffect::playingChanged, &watcher, [&, i, effect] {
            playingNow += effect->isPlaying() ? 1 : -1;
            mostAtOnce = std::max(mostAtOnce, playingNow);
            std::printf("%s %d\n", effect->isPlaying() ? "playing" : "stopped", i);
            std::fflush(stdout);
            quitWhenFinished();
        });
    }

    std::function<void()> runSteps = [&] {
        while (next < steps.size()) {
            const std::string& step = steps[next];
            if (step[0] == '+') {
                ++next;
                // The wait is the stimulus itself (a replay while the first is still sounding).
                QTimer::singleShot(std::stoi(step.substr(1)), &watcher, runSteps);
                return;
            }
            // Counted after playing: the rewind of a replay stops the sound for a moment.
            PlaySound(players, std::stoi(step));
            ++next;
        }
        quitWhenFinished();
    };

    // Start once every file has loaded, so the steps' timing is the sounds' timing.
    auto allLoaded = [&] {
        for (int i = 0; i < count; ++i) {
            const QSoundEffect* effect = players.effect(i);
            if (effect && effect->status() != QSoundEffect::Ready && effect->status() != QSoundEffect::Error)
                return false;
        }
        return true;
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &watcher, [&] {
        if (started || !allLoaded())
            return;
        started = true;
        poll.stop();
        runSteps();
    });
    poll.start(5);

    QTimer::singleShot(deadlineMs, &watcher, [&] {
        std::printf("%s at the deadline\n", started ? "still playing" : "still loading");
        QCoreApplication::exit(2);
    });
    const int status = app.exec();
    std::printf("most at once: %d\n", mostAtOnce);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    // Everything of ours is closed by now. Qt 6.4's PulseAudio engine, destroyed with the
    // statics, disconnects without its lock and aborts now and then on a late sink event.
    std::fflush(nullptr);
    std::_Exit(status);
}
