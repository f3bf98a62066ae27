#pragma once
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QWidget>

#include "qt/scene_accessibility.h"
#include "window/window_events.h"

class QPainter;

namespace velbrano {

struct Element;

// The main window frmVelbranoNuovo: draws the game's scene as it stands, at 15 twips per
// pixel, and hands every click, key and tick to the game. It decides nothing itself.
class SceneView : public QWidget {
    Q_OBJECT
public:
    // Told the message of an error that ends the run; by default it reports the error and
    // ends the program with status 1.
    using FailureHandler = std::function<void(const QString& message)>;

    explicit SceneView(WindowEvents& game, QWidget* parent = nullptr);

    // Runs one handler of the game, then repaints. Once the run has ended (the close control
    // or an error) nothing more reaches the game. A handler that fails has its result painted
    // on screen before the failure is reported, so the dialog stands over it.
    void run(const std::function<void()>& handler);
    void tick(TimerId id);

    bool ended() const { return m_ended; }
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    // Starts decoding every picture the scene shows now, at the size it is drawn at, on other
    // threads: the first paint then waits only for what is not ready yet, instead of decoding
    // every picture in turn itself. Pictures are drawn the same with or without it.
    void preload();

    QSize sizeHint() const override;

    WindowEvents& game() const { return m_game; }
    SceneAccessibility& accessibility() { return m_accessibility; }

    // A click on the element at this position of the scene, as the mouse, a key or a screen
    // reader's action gives it.
    void press(int position);
    // The element the keyboard's Enter and space bar press, moved among the shown buttons by
    // Tab and Shift+Tab; -1 until Tab is first pressed.
    int focusedElement() const { return m_focus; }
    void setFocusedElement(int position);
    // An element's place in the window.
    QRect elementRect(int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fail(const QString& message);
    void keepFocusOnAButton();
    std::vector<int> shownButtons() const;
    void paintFocus(QPainter& painter, const QRect& r);
    QRegion takeChangedRegion();
    void paintElement(QPainter& painter, const Element& element, const QRect& r);
    void paintLabel(QPainter& painter, const Element& element, const QRect& r);
    void paintPicture(QPainter& painter, const Element& element, const QRect& r);
    void paintShape(QPainter& painter, const Element& element, const QRect& r);
    void paintButton(QPainter& painter, const Element& element, const QRect& r);
    const QPixmap& pixmap(const std::string& path, QSize size);

    WindowEvents& m_game;
    FailureHandler m_onFailure;
    // The last key let go and when: X11 repeats a held key as a release and a press at the
    // same moment, which Qt does not always mark as a repeat.
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    bool m_ended = false;
    int m_focus = -1;
    // By path, at the size it was last drawn; a picture that fails stays null.
    struct Picture {
        QSize size;
        QPixmap pixmap;
        std::future<QImage> pending; // being decoded at `size` by preload()
    };
    std::map<std::string, Picture> m_pixmaps;
    SceneAccessibility m_accessibility{*this};
};

// The pixel rectangle of a rectangle in twips, at 15 twips per pixel.
QRect PixelRect(const Rect& twips);

// The font an element's font stands for on this system, sized in pixels so that it keeps its
// size in twips whatever the display's resolution.
QFont QtFontOf(const Font& font);

} // namespace velbrano
