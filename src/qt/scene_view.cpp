#include "qt/scene_view.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QThreadPool>

#include "engine/color.h"
#include "qt/fatal_error.h"

namespace velbrano {

namespace {


QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Every line of the window is a thin flat black line one pixel wide.
const QPen& ThinBlackPen()
{
    static const QPen pen(Qt::black, 0);
    return pen;
}

void DrawThinFrame(QPainter& painter, const QRect& r)
{
    painter.setPen(ThinBlackPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// Everything an element draws lies inside its pixel rectangle; the margin also covers the
// outline a shape of no width or height still draws.
QRect PaintedArea(const Rect& windowRect) { return PixelRect(windowRect).adjusted(-1, -1, 1, 1); }

QRect PaintedArea(const Scene& scene, int position) { return PaintedArea(scene.windowRect(position)); }

// A picture file decoded at the size it is drawn at; null when it cannot be read. JPEG files
// are decoded at a reduced scale to begin with.
QImage ReadPicture(const QString& path, QSize pixels)
{
    QImageReader reader(path);
    reader.setScaledSize(pixels);
    return reader.read();
}

// The key as the game names it: a digit, a lower-case letter, '\r' for Enter (either one) and
// ' ' for the space bar; 0 for any other key and for a key held with Ctrl, Alt or Meta, which
// belong to the desktop's shortcuts. Shift and the keypad do not change the key.
char KeyOf(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<char>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>('a' + (key - Qt::Key_A));
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return '\r';
    if (key == Qt::Key_Space)
        return ' ';
    return 0;
}

} // namespace

QRect PixelRect(const Rect& twips)
{
    // The edges are rounded, not the sizes, so elements that share an edge in twips share it
    // on screen too: the chart's grid meets its two halves after any scaling.
    const auto px = [](float t) { return static_cast<int>(std::lround(t / kTwipsPerPixel)); };
    const int left = px(twips.left);
    const int top = px(twips.top);
    return QRect(left, top, px(twips.left + twips.width) - left, px(twips.top + twips.height) - top);
}

QFont QtFontOf(const Font& font)
{
    // Liberation Sans and Serif share the metrics of Arial and Times New Roman, so texts wrap
    // where the design expects; MS Sans Serif and the default face become the plain sans face.
    QString family;
    QFont::StyleHint hint = QFont::SansSerif;
    if (font.face == "Times New Roman") {
        family = QStringLiteral("Liberation Serif");
        hint = QFont::Serif;
    } else if (font.face.empty() || font.face == "Arial" || font.face == "MS Sans Serif") {
        family = QStringLiteral("Liberation Sans");
    } else {
        family = QString::fromStdString(font.face);
    }
    QFont qfont(family);
    qfont.setStyleHint(hint);
    // A point is 20 twips and a pixel 15: sizing in pixels keeps the text in step with the
    // boxes around it whatever resolution the display reports.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 20.0f / kTwipsPerPixel))));
    qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    return qfont;
}

SceneView::SceneView(WindowEvents& game, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_game(game)
{
    setWindowTitle(QString::fromStdString(game.scene().title));
    setWindowIcon(QIcon(QStringLiteral(":/art/icona.png")));
    // Everything is painted in paintEvent; clearing first would only make it flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    InstallSceneAccessibleFactory();
    m_onFailure = [this](const QString& message) {
        ReportFatalError(message, this);
        QCoreApplication::exit(1);
    };
    // The first paint draws everything: what start-up changed needs no noting.
    game.scene().takeChanges();
    game.scene().takeChangedAll();
}

QSize SceneView::sizeHint() const
{
    const Scene& scene = m_game.scene();
    return PixelRect(Rect{0, 0, scene.width, scene.height}).size();
}

void SceneView::run(const std::function<void()>& handler)
{
    if (m_ended)
        return;
    try {
        handler();
    } catch (const std::exception& e) {
        // A save that failed at the end of a match: the game cannot go on without losing
        // what it learned, so the run ends here. The dialog that says so holds the event loop
        // until it is closed, so the match's result is painted now, to be seen behind it.
        repaint(takeChangedRegion());
        m_accessibility.update();
        fail(QString::fromStdString(e.what()));
        return;
    }
    update(takeChangedRegion());
    m_accessibility.update();
    keepFocusOnAButton();
}

// A focused button that the handler hid ("Inizia Partita!" once pressed, "Ok!") hands the
// focus to the first button shown, so Enter goes on pressing something the player can hear.
void SceneView::keepFocusOnAButton()
{
    if (m_focus < 0)
        return;
    const std::vector<int> buttons = shownButtons();
    if (std::find(buttons.begin(), buttons.end(), m_focus) == buttons.end())
        setFocusedElement(buttons.empty() ? -1 : buttons.front());
}

std::vector<int> SceneView::shownButtons() const
{
    std::vector<int> buttons;
    for (const AccessibleElement& e : m_game.AccessibleElements())
        if (e.role == AccessibleRole::Button)
            buttons.push_back(e.position);
    return buttons;
}

bool SceneView::focusNextPrevChild(bool next)
{
    const std::vector<int> buttons = shownButtons();
    if (buttons.empty())
        return true;
    const auto at = std::find(buttons.begin(), buttons.end(), m_focus);
    const int count = static_cast<int>(buttons.size());
    int i = next ? 0 : count - 1;
    if (at != buttons.end())
        i = (static_cast<int>(at - buttons.begin()) + (next ? 1 : count - 1)) % count;
    setFocusedElement(buttons[static_cast<std::size_t>(i)]);
    return true;
}

void SceneView::setFocusedElement(int position)
{
    if (position == m_focus)
        return;
    if (m_focus >= 0)
        update(PaintedArea(m_game.scene(), m_focus));
    m_focus = position;
    if (m_focus >= 0)
        update(PaintedArea(m_game.scene(), m_focus));
    m_accessibility.focusMoved();
}

QRect SceneView::elementRect(int position) const { return PixelRect(m_game.scene().windowRect(position)); }

// Only the elements that changed are repainted: a throw touches a few of the window's many
// elements, and repainting all of them (the chart's grid, every text) costs milliseconds.
// A panel's contents lie inside it, so a panel that changed repaints them too.
QRegion SceneView::takeChangedRegion()
{
    Scene& scene = m_game.scene();
    const std::vector<ElementChange> changes = scene.takeChanges();
    if (scene.takeChangedAll())
        return rect();
    QRegion changed;
    for (const ElementChange& change : changes) {
        const bool shownAfter = scene.isShown(change.position);
        if (!change.shownBefore && !shownAfter)
            continue;
        const Rect placeAfter = scene.windowRect(change.position);
        if (change.shownBefore == shownAfter && change.windowRectBefore == placeAfter &&
            change.before == scene.elements[static_cast<std::size_t>(change.position)])
            continue;
        if (change.shownBefore)
            changed += PaintedArea(change.windowRectBefore);
        if (shownAfter)
            changed += PaintedArea(placeAfter);
    }
    return changed;
}

void SceneView::tick(TimerId id)
{
    run([this, id] { m_game.Tick(id); });
}

void SceneView::fail(const QString& message)
{
    m_ended = true;
    if (m_onFailure)
        m_onFailure(message);
}

// Every press is a click, the second of a double-click too, which Qt's default double-click
// handler passes here: two quick clicks on the corner cell open the panel and close it.
void SceneView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF p = event->position();
    const float x = std::floor(static_cast<float>(p.x())) * kTwipsPerPixel;
    const float y = std::floor(static_cast<float>(p.y())) * kTwipsPerPixel;
    const int position = m_game.scene().topmostAt(x, y);
    if (position >= 0)
        press(position);
}

void SceneView::press(int position)
{
    ClickResult result = ClickResult::Handled;
    run([&] { result = m_game.Click(position); });
    if (result == ClickResult::Quit) {
        // "Esc": the window goes at once and with it the program; nothing is saved.
        m_ended = true;
        close();
    }
}

void SceneView::keyPressEvent(QKeyEvent* event)
{
    // No key closes the game: the Escape key is swallowed here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    const char key = KeyOf(*event);
    // Enter and the space bar press the focused button, once Tab has given one the focus.
    const int position = m_focus >= 0 && (key == '\r' || key == ' ') ? m_focus : m_game.KeyTarget(key);
    if (position < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key plays once: its repeats are not presses of the player.
    const bool repeat = event->isAutoRepeat() ||
                        (event->key() == m_releasedKey && event->timestamp() == m_releasedAt);
    if (!repeat)
        press(position);
}

void SceneView::keyReleaseEvent(QKeyEvent* event)
{
    m_releasedKey = event->key();
    m_releasedAt = event->timestamp();
    QWidget::keyReleaseEvent(event);
}

void SceneView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const Scene& scene = m_game.scene();
    painter.fillRect(rect(), ToQColor(scene.background));

    // The painter is clipped to the region asked for; elements wholly outside it are skipped.
    const QRegion& region = event->region();
    for (int i = 0; i < static_cast<int>(scene.elements.size()); ++i) {
        if (!scene.isShown(i) || !region.intersects(PaintedArea(scene, i)))
            continue;
        const Element& element = scene.elements[static_cast<std::size_t>(i)];
        painter.save();
        // A panel's contents never spill outside it.
        if (element.panel >= 0)
            painter.setClipRect(PixelRect(scene.windowRect(element.panel)));
        paintElement(painter, element, PixelRect(scene.windowRect(i)));
        painter.restore();
    }
    if (m_focus >= 0)
        paintFocus(painter, PixelRect(scene.windowRect(m_focus)));
}

// A dashed black line on white just inside the focused button, seen on any of its colours.
void SceneView::paintFocus(QPainter& painter, const QRect& r)
{
    const QRect ring = r.adjusted(3, 3, -4, -4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(ring);
}

void SceneView::paintElement(QPainter& painter, const Element& element, const QRect& r)
{
    switch (element.kind) {
    case ElementKind::Label: paintLabel(painter, element, r); break;
    case ElementKind::Picture: paintPicture(painter, element, r); break;
    case ElementKind::Shape: paintShape(painter, element, r); break;
    case ElementKind::Button: paintButton(painter, element, r); break;
    case ElementKind::Panel: painter.fillRect(r, ToQColor(element.back)); break;
    }
}

void SceneView::paintLabel(QPainter& painter, const Element& element, const QRect& r)
{
    if (element.opaque)
        painter.fillRect(r, ToQColor(element.back));
    if (element.border)
        DrawThinFrame(painter, r);
    if (element.text.empty())
        return;
    // Centred across, from the top down, wrapped at words and cut at the label's edges.
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setFont(QtFontOf(element.font));
    painter.setPen(ToQColor(element.fore));
    const QRect inside = element.border ? r.adjusted(1, 1, -1, -1) : r;
    painter.drawText(inside, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(element.text));
}

void SceneView::paintPicture(QPainter& painter, const Element& element, const QRect& r)
{
    if (!element.picture.empty() && !r.isEmpty()) {
        const QPixmap& picture = pixmap(element.picture, r.size());
        if (!picture.isNull())
            painter.drawPixmap(r, picture);
    }
    if (element.border)
        DrawThinFrame(painter, r);
}

void SceneView::paintShape(QPainter& painter, const Element& element, const QRect& r)
{
    painter.setPen(ThinBlackPen());
    painter.setBrush(element.filled ? QBrush(ToQColor(element.fill)) : QBrush(Qt::NoBrush));
    const QRect outline = r.adjusted(0, 0, -1, -1);
    if (element.form == ShapeForm::Rectangle) {
        painter.drawRect(outline);
        return;
    }
    // A circle stays round in a box that scaling has made wider than tall: it takes the
    // shorter side and sits in the middle.
    const int d = std::min(outline.width(), outline.height());
    QRect circle(0, 0, d, d);
    circle.moveCenter(outline.center());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(circle);
}

void SceneView::paintButton(QPainter& painter, const Element& element, const QRect& r)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.rect = r;
    option.text = QString::fromStdString(element.text);
    option.palette.setColor(QPalette::Button, ToQColor(element.back));
    option.palette.setColor(QPalette::ButtonText, ToQColor(element.fore));
    const QFont font = QtFontOf(element.font);
    option.fontMetrics = QFontMetrics(font);
    painter.setFont(font);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void SceneView::preload()
{
    const Scene& scene = m_game.scene();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < static_cast<int>(scene.elements.size()); ++i) {
        const Element& element = scene.elements[static_cast<std::size_t>(i)];
        const QSize pixels = (QSizeF(PixelRect(scene.windowRect(i)).size()) * ratio).toSize();
        if (element.kind != ElementKind::Picture || element.picture.empty() || !scene.isShown(i) ||
            pixels.isEmpty())
            continue;
        Picture& picture = m_pixmaps[element.picture];
        if (picture.size == pixels)
            continue;
        auto decoded = std::make_shared<std::promise<QImage>>();
        picture.size = pixels;
        picture.pixmap = QPixmap();
        picture.pending = decoded->get_future();
        QThreadPool::globalInstance()->start([decoded, path = QString::fromStdString(element.picture), pixels] {
            decoded->set_value(ReadPicture(path, pixels));
        });
    }
}

// A picture is kept only at the size it is drawn at: the files are several times larger than
// their places, so scaling once spares a smooth rescale on every paint and the memory of the
// full-size image.
const QPixmap& SceneView::pixmap(const std::string& path, QSize size)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    Picture& picture = m_pixmaps[path];
    QImage decoded;
    if (picture.size != pixels) // not decoded at this size, not even by preload()
        decoded = ReadPicture(QString::fromStdString(path), pixels);
    else if (picture.pending.valid())
        decoded = picture.pending.get();
    else
        return picture.pixmap;
    picture.size = pixels;
    picture.pending = {};
    picture.pixmap = QPixmap::fromImage(decoded);
    picture.pixmap.setDevicePixelRatio(ratio);
    return picture.pixmap;
}

} // namespace velbrano
