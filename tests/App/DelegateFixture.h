/*
 * Runs an AppDelegate on a simulated desktop with a virtual clock and keeps what it logs and shows
 * for the tests to compare. A Desk comes with a filled sim and config; a test adjusts them first,
 * then start() copies the config into the delegate's options, so later changes to that field do
 * not reach it. From there a test drives sim, largely through the small helpers, and reads lines
 * for the log and shell for the windows.
 */
#pragma once

#include "App/AppDelegate.h"
#include "Platform/Sim/SimPlatform.h"

#include "Support/SimSources.h"

#include <gtest/gtest.h>

namespace orvane::test {

inline const QString CHAT = QStringLiteral("org.example.Chat");
inline const QString TERMINAL = QStringLiteral("org.gnome.Terminal");
inline const QString FILES = QStringLiteral("org.gnome.Nautilus");
inline const QString FINDER = QStringLiteral("com.apple.finder");
inline const QString OWN = QString::fromLatin1(kOwnBundleID);

// A shell that notes what it is asked to show, with or without a display.
class RecordingShell final : public Shell {
public:
    class Window final : public ShellWindow {
    public:
        Window(RecordingShell& shell, QString what, std::function<void()> onDiagnostics = {})
            : m_shell(shell)
            , m_what(std::move(what))
            , m_onDiagnostics(std::move(onDiagnostics))
        {
        }
        ~Window() override
        {
            // A newer banner may already exist when an older one is destroyed; clearing without
            // this check would lose the pointer to the newer one.
            if (m_shell.banner == this)
                m_shell.banner = nullptr;
        }
        void show() override { m_shell.shown.append(m_what); }
        void close() override { m_shell.shown.append(QStringLiteral("closed ") + m_what); }
        void pressDiagnostics()
        {
            // Closing first puts the "closed ..." note ahead of whatever the callback shows. Only
            // a banner is given a callback; in the other windows it is empty, and calling it
            // throws std::bad_function_call.
            close();
            m_onDiagnostics();
        }

    private:
        RecordingShell& m_shell;
        QString m_what;
        std::function<void()> m_onDiagnostics;
    };

    explicit RecordingShell(bool display) : m_display(display) {}
    void setupStatusItem() override { shown.append(QStringLiteral("status item")); }
    void refresh() override { ++refreshes; }
    std::unique_ptr<ShellWindow> makeOnboardingWindow() override { return window(QStringLiteral("onboarding")); }
    std::unique_ptr<ShellWindow> makeSettingsWindow() override { return window(QStringLiteral("settings")); }
    std::unique_ptr<ShellWindow> makeBanner(const QString& title, const QString& detail,
                                            std::function<void()> onDiagnostics) override
    {
        // A banner is made even when display is false, unlike the windows that come from window().
        auto made = std::make_unique<Window>(*this, QStringLiteral("banner: ") + title + QStringLiteral(" | ") + detail,
                                             std::move(onDiagnostics));
        banner = made.get();
        return made;
    }

    QStringList shown;
    int refreshes = 0;
    Window* banner = nullptr;

private:
    std::unique_ptr<ShellWindow> window(const QString& what)
    {
        if (!m_display)
            return nullptr;
        return std::make_unique<Window>(*this, what);
    }
    bool m_display;
};

// A desktop with an English layout and a Chinese input method, a chat
// application (rule: native), a terminal (rule: english), a file manager,
// the launcher and Orvane itself; onboarding done.
struct Desk {
    Desk()
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        sim.setCurrentSource(US);
        // The number after each name is the process id that activate() takes. The launcher's 50
        // has to match the window that showLauncher() puts up.
        sim.addRunningApp({OWN, QStringLiteral("Orvane"), 100, {}, {}});
        sim.addRunningApp({CHAT, QStringLiteral("Chat"), 102, {}, {}});
        sim.addRunningApp({TERMINAL, QStringLiteral("Terminal"), 103, {}, {}});
        sim.addRunningApp({FILES, QStringLiteral("Files"), 104, {}, {}});
        sim.addRunningApp({FINDER, QStringLiteral("Finder"), 105, {}, {}});
        sim.addRunningApp({QString::fromLatin1(kLauncherOverlayBundleID), QStringLiteral("Launcher"), 50, {}, {}});
        sim.setNeverLearnedApplications({FILES});
        sim.installTextServices();
        config.onboardingDone = true;
        config.rules[CHAT] = roles::native;
        config.rules[TERMINAL] = roles::english;
    }

    // Starts as `orvane ARGS...` would.
    void start(const QStringList& args = {}, const QProcessEnvironment& environment = {})
    {
        AppDelegate::Options options;
        options.logPath = logPath;
        options.echo = nullptr;
        // With inMemory false, config is not used at all, not even the rules and onboardingDone
        // set in the constructor.
        if (inMemory)
            options.initialConfig = config;
        options.version = version;
        options.build = build;
        options.configPath = configPath;
        options.makeScanQueue = [] { return std::make_unique<InlineWorkQueue>(); };
        // The delegate owns the shell, so the plain pointer kept here is good only while the
        // delegate holds it. It stays null when makeShell supplies the shell.
        options.makeShell = [this](AppDelegate& delegate) -> std::unique_ptr<Shell> {
            if (makeShell)
                return makeShell(delegate);
            auto made = std::make_unique<RecordingShell>(display);
            shell = made.get();
            return made;
        };
        delegate = std::make_unique<AppDelegate>(sim.platform(), std::move(options));
        // Set before the launch call so that the start lines are caught too. The first 15
        // characters of each line are cut, and the tests compare only what follows them.
        delegate->logger().setObserver([this](const QString& line) { lines.append(line.mid(15)); });
        delegate->applicationDidFinishLaunching(LaunchContext{QStringList{QStringLiteral("orvane")} + args,
                                                              environment});
        sim.runDue();
    }

    // Starts, lets a moment pass, and forgets the start lines.
    void started()
    {
        start();
        lines.clear();
    }

    // Starts, then brings Chat to the front at 1 s (its rule gives Pinyin),
    // and forgets the lines so far.
    void chatInFront()
    {
        started();
        at(1);
        activate(102);
        lines.clear();
    }

    // Takes a point on the clock, not a span: at(2) followed by at(2.1) advances 0.1 s. Times have
    // to rise within a test, since an earlier one would give a negative step.
    void at(double seconds) { sim.advance(seconds - sim.clock().elapsed()); }
    void activate(std::int32_t pid)
    {
        // This counts as an activation; tests that call sim.setFrontmost() instead change the
        // front application without one.
        sim.bringToFront(pid);
        sim.runDue();
    }
    void select(const QString& id)
    {
        sim.userSelects(id);
        sim.runDue();
    }
    void showLauncher() { sim.setWindows(QList<WindowInfo>{WindowInfo{50, 1.0}}); }
    void hideLauncher() { sim.setWindows(QList<WindowInfo>{}); }

    // Declared before delegate and so destroyed after it, because the delegate works on the
    // platform that sim provides.
    sim::SimPlatform sim;
    AppConfig config;
    // False: the store is the file at configPath (which the test writes).
    bool inMemory = true;
    QString configPath = QStringLiteral("/home/u/.config/Orvane/config.json");
    QString logPath = QStringLiteral("/dev/null");
    bool display = true;
    std::optional<QString> version = QStringLiteral("0.1.0");
    std::optional<QString> build = QStringLiteral("7");
    std::unique_ptr<AppDelegate> delegate;
    RecordingShell* shell = nullptr;
    // Another shell than the recording one (the desktop's, in the views'
    // tests).
    std::function<std::unique_ptr<Shell>(AppDelegate&)> makeShell;
    QStringList lines;
};

struct DelegateTest : ::testing::Test, Desk {};

} // namespace orvane::test
