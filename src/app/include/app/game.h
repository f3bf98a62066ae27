#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/match_history.h"
#include "engine/match_state.h"
#include "engine/ports.h"
#include "opponent/opponent_model.h"
#include "storage/data_folder.h"
#include "window/scene.h"
#include "window/window_elements.h"
#include "window/window_events.h"

namespace velbrano {

struct GamePorts {
    RandomSource& random;
    Clock& clock;
    SoundPlayers& sounds;
    TimerService& timers;
    ScreenInfo& screen;
};

enum class MovePicture { ImgH, ImgPC };

// The whole game without a window: the state, the window as data and the handlers of the
// five events (start button, symbol click, three timer ticks) and of the test panel's clicks.
// Every handler runs to completion and leaves the scene showing the new state.
class Game : public WindowEvents {
public:
    explicit Game(GamePorts ports);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs once before the window is shown: seeds the generator, asks for the base folder,
    // loads the two saved files, places the chart's markers, puts the test panel over the rules
    // box, scales to the screen when needed, opens the sounds and plays the start-up sound.
    // Load errors propagate (LoadError) and nothing has been written.
    void StartUp(std::uint32_t seed, const std::function<std::string()>& locateDataFolder);

    void StartMatch();            // "Inizia Partita!"
    void ClickSymbol(int index);  // lblClicca(1..3)
    void TickTempo();             // TmrTempo, every 1000 ms while a throw is open
    void TickGioca();             // TmrGioca, 1500 ms after a resolved throw
    void TickRiprendi();          // TmrRiprendi, 1200 ms after a timeout
    void Tick(TimerId id) override; // the tick of whichever timer, if it is enabled
    void ToggleTestPanel();       // lblApriMemoria
    void ClickOk();               // cmdOk
    void EndMatch();              // when a side reaches "10"; saves both files (SaveError propagates)

    // Routes a click on the element at this position of the scene to its handler.
    ClickResult Click(int position) override;
    // 1, 2, 3 and the initials f, s, c play the three symbols; Enter and space press the start button.
    int KeyTarget(char key) const override;
    // The shown elements with their Italian names, and what is said of the present moment
    // (spoken_game.cpp).
    std::vector<AccessibleElement> AccessibleElements() const override;
    std::string Spoken() const override;

    int ClockPick(int n);
    void LoadMovePicture(MovePicture target, const std::string& name);

    const Scene& scene() const { return m_scene; }
    Scene& scene() override { return m_scene; }
    const WindowElements& elements() const { return m_elements; }
    MatchState& state() { return m_state; }
    const MatchState& state() const { return m_state; }
    OpponentModel& model() { return m_model; }
    const OpponentModel& model() const { return m_model; }
    MatchHistory& history() { return m_history; }
    const MatchHistory& history() const { return m_history; }
    const std::string& lblDir() const { return m_lblDir; }

    // Shows the records' texts, colours and markers on the elements that display them.
    void ShowStateInScene();

private:
    void setTimer(TimerId id, bool enabled);
    void playSound(int index);
    void playOpeningSound();
    void show(ElementId id) { m_scene.set(id, &Element::visible, true); }
    void hide(ElementId id) { m_scene.set(id, &Element::visible, false); }
    void setBack(ElementId id, Color back) { m_scene.set(id, &Element::back, back); }
    void setText(ElementId id, const std::string& text) { m_scene.set(id, &Element::text, text); }
    void showPoints();  // both point counters and their header "Punti"
    void hidePoints();
    void showCircles(); // the three countdown circles
    void showCell(ElementId id, const ModelCell& cell);
    void presentThrow();
    void timeout();

    GamePorts m_ports;
    WindowElements m_elements; // set by the design scene as it is built
    Scene m_scene;
    MatchState m_state;
    OpponentModel m_model;
    MatchHistory m_history;
    // The base folder that holds Velbrano/ (the design's "lblDir"). Its first value is the design's
    // default, "Program Files" in Italian Windows; StartUp replaces it with the folder found, on
    // every system, before anything reads it.
    std::string m_lblDir = kWindowsInitialBase;
};

} // namespace velbrano
