#pragma once

#include "App/Shell.h"
#include "App/StatusItem.h"
#include "Platform/Appearance.h"
#include "UI/Theme.h"
#include "UI/qml/ViewEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace orvane {

class AppDelegate;

// Runs a function whenever a view's signal fires: a signal declared in QML
// has no member pointer to connect a lambda to. Lives as long as `sender`.
class SignalRelay final : public QObject {
    Q_OBJECT
public:
    SignalRelay(QObject* sender, const char* signal, std::function<void()> run);
public slots:
    void fire();

private:
    std::function<void()> m_run;
};

// The shell of a desktop session: the status icon in the system tray, the
// status menu, the settings window and the banner, drawn by the QML views.
// Needs a QApplication. Main thread only.
class DesktopShell final : public QObject, public Shell {
    Q_OBJECT
public:
    struct Options {
        // The version the settings window names.
        QString version;
        // False leaves the tray alone even where there is one (tests of the
        // windows on a desktop without one).
        bool useTray = true;
    };

    DesktopShell(AppDelegate& delegate, Appearance& appearance, Options options);
    ~DesktopShell() override;

    void setupStatusItem() override;
    bool statusItemMissing() const override { return !m_statusItem; }
    void refresh() override;
    std::unique_ptr<ShellWindow> makeOnboardingWindow() override;
    std::unique_ptr<ShellWindow> makeSettingsWindow() override;
    std::unique_ptr<ShellWindow> makeBanner(const QString& title, const QString& detail,
                                            std::function<void()> onDiagnostics) override;

    UITheme& theme() { return *m_theme; }
    views::ViewEngine& views();
    StatusItem* statusItem() const { return m_statusItem.get(); }
    // Null until the status menu first opens.
    QQuickWindow* popover() const { return m_popover.get(); }
    // The window of the last banner made, while it exists.
    QQuickWindow* banner() const { return m_banner; }

private:
    void presentPopover();
    void closePopover();
    bool popoverShown() const;
    bool darkPanel() const;

    AppDelegate& m_delegate;
    Options m_options;
    std::unique_ptr<UITheme> m_theme;
    std::unique_ptr<views::ViewEngine> m_views;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<QQuickWindow> m_popover;
    QPointer<QQuickWindow> m_banner;
    // ORVANE_TIMING set: how long the menu takes to appear is logged.
    const bool m_timing = qEnvironmentVariableIsSet("ORVANE_TIMING");
    QElapsedTimer m_clicked;
};

} // namespace orvane
