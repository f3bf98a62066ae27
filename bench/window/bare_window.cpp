// The yardstick for start-up and memory: the least a Qt 6 Widgets program does to put a
// frameless full-screen window on the screen, built and run the same way as the game.
//
//   bare_window [--text]
//
// With --text it also draws one paragraph in the game's serif face, which shows what Qt's
// first text costs (font database, glyphs) on top of the bare window.
#include <cstring>
#include <memory>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
public:
    TextWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(21);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Utilizzando le mie 'catene di Markov' memorizzerò il tuo stile di gioco"));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> window =
        text ? std::make_unique<TextWindow>() : std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    window->setWindowTitle(QStringLiteral("Bare"));
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        window->setGeometry(primary->geometry());
    window->show();
    return QApplication::exec();
}
