// The yardstick for start-up and memory: the least a Qt 6 Widgets program does to put a
// frameless full-screen window on the screen, built and run the same way as the game.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare"));
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        window.setGeometry(primary->geometry());
    window.show();
    return QApplication::exec();
}
