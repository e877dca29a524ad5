#include "App/DesktopShell.h"

#include "App/AppDelegate.h"
#include "App/PopoverPlacement.h"
#include "Platform/X11/DesktopEntries.h"
#include "AboutLinks.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

namespace orvane {

namespace {

// A QML window the delegate keeps: the settings window or a banner.
class QmlWindow final : public ShellWindow {
public:
    using Show = std::function<void(QQuickWindow&)>;
    QmlWindow(std::unique_ptr<QQuickWindow> window, Show show)
        : m_window(std::move(window))
        , m_show(std::move(show))
    {
    }
    void show() override { m_show(*m_window); }
    void close() override { m_window->close(); }

private:
    std::unique_ptr<QQuickWindow> m_window;
    Show m_show;
};

// Names a window of ours as Orvane's on X11 (the desktop file it belongs
// to), so that the desktop and Orvane itself see Orvane in front and never
// a nameless "orvane" window to switch for.
void nameAsOrvane(QWindow& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t property = atom("_KDE_NET_WM_DESKTOP_FILE");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    const char* id = kOwnBundleID;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), property, utf8,
                        8, static_cast<std::uint32_t>(std::strlen(id)), id);
    xcb_flush(connection);
}

void bringToFront(QQuickWindow& window)
{
    window.show();
    window.raise();
    window.requestActivate();
}

// Centred the first time; where the person left it after that.
void showCentredOnce(QQuickWindow& shown)
{
    if (!shown.isVisible() && !shown.property("placed").toBool()) {
        if (QScreen* screen = shown.screen()) {
            const QRect area = screen->availableGeometry();
            shown.setPosition(area.center() - QPoint(shown.width() / 2, shown.height() / 2));
        }
        shown.setProperty("placed", true);
    }
    bringToFront(shown);
}

} // namespace

SignalRelay::SignalRelay(QObject* sender, const char* signal, std::function<void()> run)
    : QObject(sender)
    , m_run(std::move(run))
{
    connect(sender, signal, this, SLOT(fire()));
}

void SignalRelay::fire()
{
    if (m_run)
        m_run();
}

DesktopShell::DesktopShell(AppDelegate& delegate, Appearance& appearance, Options options)
    : m_delegate(delegate)
    , m_options(std::move(options))
    , m_theme(std::make_unique<UITheme>(appearance))
{
    // The panel's colours follow the scheme, and so does the icon on it.
    connect(m_theme.get(), &UITheme::changed, this, [this] { refresh(); });
}

DesktopShell::~DesktopShell() = default;

views::ViewEngine& DesktopShell::views()
{
    // Made with the first window: a session that never opens one keeps the
    // QML engine's memory.
    if (!m_views) {
        m_views = std::make_unique<views::ViewEngine>(*m_theme);
        // The desktop entries of the X11 and Wayland desktops alike; the
        // simulated desktop's applications have none and get the fallback.
        m_views->setAppIconLookup([](const QString& bundleID) {
            const std::optional<x11::DesktopEntry> entry = x11::DesktopEntries().byID(bundleID);
            return entry ? entry->iconName : QString();
        });
    }
    return *m_views;
}

bool DesktopShell::darkPanel() const
{
    // GNOME's top bar is dark whatever the scheme; other panels follow it.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return true;
    return m_theme->dark();
}

void DesktopShell::setupStatusItem()
{
    MenuController& menu = m_delegate.menuController();
    menu.isPopoverShown = [this] { return popoverShown(); };
    menu.presentPopover = [this] { presentPopover(); };
    menu.closePopover = [this] { closePopover(); };
    // Asked on a later turn: the quit button's own handler is still running.
    menu.quit = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };

    if (!m_options.useTray || !StatusItem::trayAvailable()) {
        m_delegate.logger().log(QStringLiteral("status item: none (no system tray); the settings window opens at "
                                               "start"));
        return;
    }
    m_statusItem = std::make_unique<StatusItem>();
    m_statusItem->onClick = [this] {
        m_clicked.start();
        m_delegate.menuController().togglePopover();
    };
    m_delegate.logger().log(QStringLiteral("status item: %1").arg(StatusItem::protocol()));
}

void DesktopShell::refresh()
{
    if (m_statusItem)
        m_statusItem->apply(m_delegate.menuController().statusAppearance(), darkPanel());
}

bool DesktopShell::popoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void DesktopShell::presentPopover()
{
    MenuController& menu = m_delegate.menuController();
    if (!m_popover) {
        m_popover = views().createWindow(QStringLiteral("PopoverWindow"),
                                          {{QStringLiteral("model"), QVariant::fromValue(menu.popoverModel())}});
        if (!m_popover)
            return;
        nameAsOrvane(*m_popover);
        // The window must not outlive the model it draws.
        connect(menu.popoverModel(), &QObject::destroyed, this, [this] { m_popover.reset(); });
        new SignalRelay(m_popover.get(), SIGNAL(dismissed()), [this] { m_delegate.menuController().popoverDidClose(); });
    }
    const QRect icon = m_statusItem ? m_statusItem->geometry() : QRect();
    const QPoint pointer = QCursor::pos();
    const QPoint anchor = icon.isValid() && !icon.isEmpty() ? icon.center() : pointer;
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The height follows the content, which the model just changed.
    m_popover->contentItem()->polish();
    const QSize size(m_popover->width(), m_popover->height());
    if (screen) {
        m_popover->setScreen(screen);
        m_popover->setPosition(popoverPosition(icon, pointer, size, screen->availableGeometry()));
    }
    bringToFront(*m_popover);
    if (m_timing && m_clicked.isValid()) {
        // For the benchmarks: from the click's arrival to the first frame
        // of the menu on screen.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_popover.get(), &QQuickWindow::frameSwapped, this, [this, once] {
            disconnect(*once);
            m_delegate.logger().log(
                QStringLiteral("timing: popover drawn %1 ms after the click").arg(m_clicked.nsecsElapsed() / 1e6, 0, 'f', 1));
            m_clicked.invalidate();
        });
    }
}

void DesktopShell::closePopover()
{
    if (m_popover)
        m_popover->close();
}

std::unique_ptr<ShellWindow> DesktopShell::makeOnboardingWindow()
{
    OnboardingModel* model = m_delegate.onboardingModel();
    if (!model)
        return nullptr;
    std::unique_ptr<QQuickWindow> window = views().createWindow(
        QStringLiteral("OnboardingWindow"), {{QStringLiteral("model"), QVariant::fromValue(model)}});
    if (!window)
        return nullptr;
    nameAsOrvane(*window);
    new SignalRelay(window.get(), SIGNAL(finished()), [this] { m_delegate.onboardingDidFinish(); });
    return std::make_unique<QmlWindow>(std::move(window), showCentredOnce);
}

std::unique_ptr<ShellWindow> DesktopShell::makeSettingsWindow()
{
    std::unique_ptr<QQuickWindow> window = views().createWindow(
        QStringLiteral("SettingsWindow"),
        {{QStringLiteral("model"), QVariant::fromValue(&m_delegate.settingsModel())},
         {QStringLiteral("version"), m_options.version},
         {QStringLiteral("links"),
          QVariantMap{{QStringLiteral("website"), QString::fromUtf8(about::kWebsite)},
                      {QStringLiteral("faq"), QString::fromUtf8(about::kFaq)},
                      {QStringLiteral("privacy"), QString::fromUtf8(about::kPrivacy)},
                      {QStringLiteral("contact"), QString::fromUtf8(about::kContact)}}}});
    if (!window)
        return nullptr;
    nameAsOrvane(*window);
    return std::make_unique<QmlWindow>(std::move(window), showCentredOnce);
}

std::unique_ptr<ShellWindow> DesktopShell::makeBanner(const QString& title, const QString& detail,
                                                      std::function<void()> onDiagnostics)
{
    std::unique_ptr<QQuickWindow> window = views().createWindow(
        QStringLiteral("BannerWindow"), {{QStringLiteral("bannerTitle"), title}, {QStringLiteral("detail"), detail}});
    if (!window)
        return nullptr;
    m_banner = window.get();
    nameAsOrvane(*window);
    new SignalRelay(window.get(), SIGNAL(diagnostics()), std::move(onDiagnostics));
    return std::make_unique<QmlWindow>(std::move(window), [](QQuickWindow& shown) {
        QScreen* screen = shown.screen() ? shown.screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            shown.setPosition(area.right() + 1 - 16 - shown.width(), area.top() + 16);
        }
        // Shown without taking the focus from the user's application.
        shown.setProperty("_q_showWithoutActivating", true);
        shown.show();
    });
}

} // namespace orvane
