// orvane-waywin: a Qt test window for Wayland compositors (and XWayland).
//
//   orvane-waywin APP_ID [TITLE]
//
// Opens one window whose application id is APP_ID (QGuiApplication's
// desktop file name, which Qt hands the compositor as the xdg app_id, and
// which is its WM_CLASS under XWayland) and prints "shown" once it is on
// screen, "focused" whenever it takes keyboard focus, then "key <text>" for
// every key it receives, as the toolkit
// decoded it with the compositor's keymap and layout: what a person would
// see typed. It ends when stdin closes.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

class Window final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x30, 0x60, 0x90));
        if (!m_shown) {
            m_shown = true;
            std::puts("shown");
            std::fflush(stdout);
        }
    }
    void focusInEvent(QFocusEvent*) override
    {
        std::puts("focused");
        std::fflush(stdout);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        std::printf("key %s\n", event->text().toUtf8().constData());
        std::fflush(stdout);
    }

private:
    bool m_shown = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: orvane-waywin APP_ID [TITLE]\n", stderr);
        return 2;
    }
    QGuiApplication::setDesktopFileName(QString::fromUtf8(argv[1]));
    // Under XWayland the application name is the WM_CLASS class.
    QCoreApplication::setApplicationName(QString::fromUtf8(argv[1]));
    QGuiApplication app(argc, argv);
    Window window;
    window.setTitle(QString::fromUtf8(argc > 2 ? argv[2] : argv[1]));
    window.resize(200, 120);
    window.show();
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(0, buffer, sizeof buffer) <= 0)
            QGuiApplication::quit();
    });
    return app.exec();
}
