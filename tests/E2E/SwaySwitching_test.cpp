// Orvane's binary on a headless sway, as a person on sway runs it: Qt test
// windows (native and XWayland) with chosen application ids, a virtual
// keyboard with three layouts, and windows brought to the front through
// sway itself. Everything runs as an unprivileged user.

#include "Support/WaylandSession.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace orvane::test {
namespace {

// The keyboard's layouts, in sway's order.
constexpr int kUS = 0, kDE = 1, kRU = 2;
// The evdev code of the key labelled Y: "y" in English, "z" in German, "н" in
// Russian.
constexpr int kKeyY = 21;

const QString kLatin = QStringLiteral("org.example.Latin");
const QString kCyrillic = QStringLiteral("org.example.Cyrillic");
const QString kGerman = QStringLiteral("org.example.German");
const QString kPlain = QStringLiteral("org.example.Plain");

class SwaySwitching : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApp();
        for (const char* program : {"sway", "swaymsg", "Xwayland", "setpriv"})
            ASSERT_TRUE(hasProgram(QLatin1String(program))) << program << ": the test packages are not installed";
        const QString error = m_sway.start();
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        const UnprivilegedDir& home = m_sway.home();
        const std::pair<QString, QByteArray> entries[] = {
            {kLatin, desktopEntry(QStringLiteral("Latin Editor"))},
            {kCyrillic, desktopEntry(QStringLiteral("Cyrillic Editor"))},
            {kGerman, desktopEntry(QStringLiteral("German Editor"))},
            {kPlain, desktopEntry(QStringLiteral("Plain Editor"))},
            // Claims windows by their application id, as StartupWMClass.
            {QStringLiteral("org.example.Claimed"), desktopEntry(QStringLiteral("Claimed Viewer"), QStringLiteral("claimed-win"))},
        };
        for (const auto& [id, text] : entries)
            ASSERT_TRUE(home.write(QStringLiteral(".local/share/applications/%1.desktop").arg(id), text));
        ASSERT_TRUE(m_keyboard.start(programCopies().of(QStringLiteral(ORVANE_VIRTUAL_KEYBOARD)),
                                     {QStringLiteral("us,de,ru")}, m_sway.environment()));
        ASSERT_TRUE(m_keyboard.out().waitFor(QStringLiteral("ready"))) << "the virtual keyboard did not start";
    }

    void TearDown() override
    {
        m_orvane.stop();
        m_windows.clear();
        m_keyboard.stop();
        m_sway.stop();
    }

    static AppConfig baseConfig()
    {
        AppConfig config;
        config.sources = {{roles::english, QStringLiteral("xkb:us")}, {roles::native, QStringLiteral("xkb:ru")}};
        config.rules = {{kLatin, roles::english}, {kCyrillic, roles::native}, {kGerman, QStringLiteral("xkb:de")}};
        config.onboardingDone = true;
        return config;
    }

    // A test window; with `x11` an XWayland one, whose WM_CLASS class is the id.
    WaylandClient& window(const QString& appID, bool x11 = false)
    {
        auto client = std::make_unique<WaylandClient>();
        QProcessEnvironment env = m_sway.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), x11 ? QStringLiteral("xcb") : QStringLiteral("wayland"));
        EXPECT_TRUE(client->start(programCopies().of(QStringLiteral(ORVANE_WAYWIN)), {appID}, env));
        EXPECT_TRUE(client->out().waitFor(QStringLiteral("shown"))) << "the window did not appear: " << qPrintable(appID);
        m_windows.push_back(std::move(client));
        return *m_windows.back();
    }

    bool startOrvane(const AppConfig& config = baseConfig(), const QString& platform = QStringLiteral("auto"))
    {
        if (!m_sway.home().write(QStringLiteral(".config/Orvane/config.json"), config.encode()))
            return false;
        if (!m_orvane.start({QStringLiteral("--headless"), QStringLiteral("--platform"), platform}, m_sway.environment(),
                            QStringList{kSetpriv} + asUnprivileged(programCopies().of(QStringLiteral(ORVANE_BINARY)))))
            return false;
        return startedOrSaysWhy();
    }

    bool startedOrSaysWhy()
    {
        if (m_orvane.waitFor(QStringLiteral("started build=")))
            return true;
        ADD_FAILURE() << "Orvane did not start:\n" << qPrintable(m_orvane.output());
        return false;
    }

    QString configFile() const { return m_sway.home().filePath(QStringLiteral(".config/Orvane/config.json")); }

    bool focus(const QString& appID, bool x11 = false)
    {
        return m_sway.command((x11 ? QStringLiteral("[class=\"%1\"] focus") : QStringLiteral("[app_id=\"%1\"] focus"))
                                  .arg(appID));
    }

    // Brings the window to the front through sway, waits for Orvane's
    // switch for `name` and for sway to report `layout`.
    ::testing::AssertionResult frontAndSwitch(const QString& appID, const QString& name, int layout, bool x11 = false)
    {
        const QString line = QStringLiteral("switch %1 [").arg(name);
        const qsizetype before = m_orvane.count(line);
        if (!focus(appID, x11))
            return ::testing::AssertionFailure() << "sway did not focus " << qPrintable(appID);
        if (!waitUntil([&] { return m_orvane.count(line) > before && m_sway.activeLayout() == layout; }, 10000))
            return ::testing::AssertionFailure() << "sway's layout is " << m_sway.activeLayout() << ", not " << layout
                                                 << "; Orvane's output:\n"
                                                 << qPrintable(m_orvane.output());
        return ::testing::AssertionSuccess();
    }

    // Types the Y key and returns what the window in front received.
    QString typeInto(WaylandClient& window)
    {
        const qsizetype before = window.out().lines().size();
        m_keyboard.send(QByteArray("type ") + QByteArray::number(kKeyY));
        // The window also says when it takes focus; only its key lines count.
        const auto typed = [&]() -> std::optional<QString> {
            const QStringList lines = window.out().lines();
            for (qsizetype i = before; i < lines.size(); ++i) {
                if (lines.at(i).startsWith(QLatin1String("key ")))
                    return lines.at(i);
            }
            return std::nullopt;
        };
        if (!waitUntil([&] { return typed().has_value(); }, 5000))
            return QStringLiteral("(nothing)");
        return *typed();
    }

    SwaySession m_sway;
    WaylandClient m_keyboard;
    std::vector<std::unique_ptr<WaylandClient>> m_windows;
    OrvaneProcess m_orvane;
};

TEST_F(SwaySwitching, RulesSwitchAndTheNextKeyLandsInTheRulesLayout)
{
    WaylandClient& latin = window(kLatin);
    WaylandClient& cyrillic = window(kCyrillic);
    WaylandClient& german = window(kGerman);
    ASSERT_TRUE(startOrvane());
    // The version sway reports (1.7 on Debian 12, 1.10.1 on Debian 13).
    EXPECT_TRUE(m_orvane.output().contains(QRegularExpression(
        QStringLiteral("backends: sway \\(sway \\d+\\.\\d+(\\.\\d+)? on %1, auto: Wayland session, SWAYSOCK is set\\) \\+ xkb \\(auto: ")
            .arg(QRegularExpression::escape(m_sway.environment().value(QStringLiteral("WAYLAND_DISPLAY")))))))
        << qPrintable(m_orvane.output());
    struct Step {
        WaylandClient* window;
        QString appID, name;
        int layout;
        QString typed;
    };
    const Step steps[] = {
        {&cyrillic, kCyrillic, QStringLiteral("Cyrillic Editor"), kRU, QStringLiteral("key н")},
        {&latin, kLatin, QStringLiteral("Latin Editor"), kUS, QStringLiteral("key y")},
        {&german, kGerman, QStringLiteral("German Editor"), kDE, QStringLiteral("key z")},
        {&cyrillic, kCyrillic, QStringLiteral("Cyrillic Editor"), kRU, QStringLiteral("key н")},
        {&german, kGerman, QStringLiteral("German Editor"), kDE, QStringLiteral("key z")},
        {&latin, kLatin, QStringLiteral("Latin Editor"), kUS, QStringLiteral("key y")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(qPrintable(step.appID));
        ASSERT_TRUE(frontAndSwitch(step.appID, step.name, step.layout));
        EXPECT_EQ(typeInto(*step.window), step.typed);
    }
    EXPECT_TRUE(m_orvane.output().contains(QStringLiteral(
        "switch Cyrillic Editor [org.example.Cyrillic] xkb:de -> xkb:ru status=0 readback=xkb:ru ok=true")))
        << qPrintable(m_orvane.output());
}

TEST_F(SwaySwitching, XWaylandAndNativeWindowsTakeTurns)
{
    WaylandClient& latin = window(kLatin);
    WaylandClient& x11Cyrillic = window(QStringLiteral("org.example.XCyrillic"), /*x11=*/true);
    AppConfig config = baseConfig();
    config.rules.insert(QStringLiteral("org.example.XCyrillic"), roles::native);
    ASSERT_TRUE(startOrvane(config));
    // The X window came last and is in front: the native one first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(frontAndSwitch(kLatin, QStringLiteral("Latin Editor"), kUS));
        EXPECT_EQ(typeInto(latin), QStringLiteral("key y"));
        // No desktop entry claims the X window: its class names it.
        ASSERT_TRUE(frontAndSwitch(QStringLiteral("org.example.XCyrillic"), QStringLiteral("org.example.XCyrillic"),
                                   kRU, /*x11=*/true));
        EXPECT_EQ(typeInto(x11Cyrillic), QStringLiteral("key н"));
    }
}

TEST_F(SwaySwitching, ApplicationsAreNamedByDesktopEntryOrExecutable)
{
    window(kLatin);
    ASSERT_TRUE(startOrvane());
    struct Case {
        const char* what;
        QString appID;
        bool x11;
        QString activation; // "activate <name> [<bundle id>]"
    };
    const Case cases[] = {
        {"the app_id's own entry", kPlain, false, QStringLiteral("activate Plain Editor [org.example.Plain]")},
        {"an entry claiming the app_id as StartupWMClass", QStringLiteral("claimed-win"), false,
         QStringLiteral("activate Claimed Viewer [org.example.Claimed]")},
        {"no entry: the process's executable", QStringLiteral("org.example.Nameless"), false,
         QStringLiteral("activate org.example.Nameless [orvane-waywin]")},
        {"an XWayland window: the entry claiming its class", QStringLiteral("claimed-win"), true,
         QStringLiteral("activate Claimed Viewer [org.example.Claimed]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = m_orvane.count(c.activation);
        window(c.appID, c.x11);
        // A new window comes to the front by itself; from the Latin editor,
        // so that the same application twice is still a change.
        EXPECT_TRUE(m_orvane.waitFor(c.activation, 10000, before + 1)) << qPrintable(m_orvane.output());
        ASSERT_TRUE(focus(kLatin));
        ASSERT_TRUE(m_orvane.waitFor(QStringLiteral("activate Latin Editor"), 10000, m_orvane.count(QStringLiteral("activate Latin Editor")) + 1));
    }
}

TEST_F(SwaySwitching, LayoutChosenTwiceThroughSwayBecomesTheRule)
{
    window(kLatin);
    window(kPlain);
    ASSERT_TRUE(startOrvane());
    for (int pick = 1; pick <= 2; ++pick) {
        SCOPED_TRACE(pick);
        ASSERT_TRUE(frontAndSwitch(kLatin, QStringLiteral("Latin Editor"), kUS));
        ASSERT_TRUE(focus(kPlain));
        ASSERT_TRUE(m_orvane.waitFor(QStringLiteral("activate Plain Editor [org.example.Plain]"), 10000, pick));
        // A change in the first second after an activation is never the
        // user's; a person picks later.
        spin(1200);
        ASSERT_TRUE(m_sway.command(QStringLiteral("input type:keyboard xkb_switch_layout %1").arg(kDE)));
        const QString expected = pick == 1 ? QStringLiteral("learn pending Plain Editor [org.example.Plain] -> xkb:de (1/2)")
                                           : QStringLiteral("learn Plain Editor [org.example.Plain] -> xkb:de (2/2)");
        EXPECT_TRUE(m_orvane.waitFor(expected)) << qPrintable(m_orvane.output());
    }
    QFile file(configFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<AppConfig> saved = AppConfig::decode(file.readAll());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rules.value(kPlain), QStringLiteral("xkb:de"));
    // And from now on it is what the application gets.
    ASSERT_TRUE(frontAndSwitch(kLatin, QStringLiteral("Latin Editor"), kUS));
    EXPECT_TRUE(frontAndSwitch(kPlain, QStringLiteral("Plain Editor"), kDE));
}

// The same desktop through what every wlroots compositor offers, the
// foreign-toplevel protocol: no layouts to switch without an input method
// framework (and Orvane says so), but the front application is followed,
// one activation per change of application whatever order the compositor
// reports the two windows of a focus change in.
TEST_F(SwaySwitching, OtherWlrootsCompositorsAreFollowedThroughForeignToplevel)
{
    window(kLatin);
    window(kLatin);
    window(QStringLiteral("claimed-win"), /*x11=*/true);
    window(QStringLiteral("claimed-win"), /*x11=*/true);
    window(kCyrillic);
    ASSERT_TRUE(startOrvane(baseConfig(), QStringLiteral("wlroots")));
    const QString out = m_orvane.output();
    EXPECT_TRUE(out.contains(QStringLiteral("backends: wlroots (foreign-toplevel on %1) + none (auto: ")
                                 .arg(m_sway.environment().value(QStringLiteral("WAYLAND_DISPLAY")))))
        << qPrintable(out);
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("Layouts cannot be switched"))) << qPrintable(m_orvane.output());
    EXPECT_TRUE(m_orvane.output().contains(QStringLiteral("Launcher not followed"))) << qPrintable(m_orvane.output());

    const QString latin = QStringLiteral("activate Latin Editor [org.example.Latin]");
    const QString claimed = QStringLiteral("activate Claimed Viewer [org.example.Claimed]");
    const QString cyrillic = QStringLiteral("activate Cyrillic Editor [org.example.Cyrillic]");
    struct Step {
        const char* what;
        QString command;
        QString activation; // expected once more; empty: no activation at all
    };
    const Step steps[] = {
        {"native to native", QStringLiteral("[app_id=\"org.example.Latin\"] focus"), latin},
        {"native to XWayland", QStringLiteral("[class=\"claimed-win\"] focus"), claimed},
        {"XWayland to native", QStringLiteral("[app_id=\"org.example.Cyrillic\"] focus"), cyrillic},
        {"native to XWayland again", QStringLiteral("[class=\"claimed-win\"] focus"), claimed},
        {"between two XWayland windows of one application", QStringLiteral("focus left"), QString()},
        {"XWayland to native again", QStringLiteral("[app_id=\"org.example.Latin\"] focus"), latin},
        {"between two native windows of one application", QStringLiteral("focus left"), QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype activations = m_orvane.count(QStringLiteral("activate "));
        const qsizetype expected = step.activation.isEmpty() ? 0 : m_orvane.count(step.activation) + 1;
        const auto before = m_sway.focusedWindow();
        ASSERT_TRUE(m_sway.command(step.command));
        const auto after = m_sway.focusedWindow();
        ASSERT_TRUE(before && after);
        ASSERT_NE(before->first, after->first) << "the focus did not move";
        if (step.activation.isEmpty()) {
            ASSERT_EQ(before->second, after->second) << "the focus left the application";
        }
        if (!step.activation.isEmpty()) {
            EXPECT_TRUE(m_orvane.waitFor(step.activation, 10000, expected)) << qPrintable(m_orvane.output());
        } else {
            spin(500);
        }
        EXPECT_EQ(m_orvane.count(QStringLiteral("activate ")), activations + (step.activation.isEmpty() ? 0 : 1))
            << qPrintable(m_orvane.output());
    }
}

// A launcher that opens an ordinary window (ulauncher, albert, KRunner
// under sway) is the launcher overlay: its rule while it shows, the front
// application's layout back when it goes.
TEST_F(SwaySwitching, LauncherWindowIsTheOverlay)
{
    window(kLatin);
    window(kCyrillic);
    AppConfig config = baseConfig();
    config.rules.insert(QString::fromLatin1(kLauncherOverlayBundleID), QStringLiteral("xkb:de"));
    ASSERT_TRUE(startOrvane(config));
    ASSERT_TRUE(frontAndSwitch(kLatin, QStringLiteral("Latin Editor"), kUS));
    auto launcher = std::make_unique<WaylandClient>();
    QProcessEnvironment env = m_sway.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    ASSERT_TRUE(launcher->start(programCopies().of(QStringLiteral(ORVANE_WAYWIN)), {QStringLiteral("ulauncher")}, env));
    ASSERT_TRUE(launcher->out().waitFor(QStringLiteral("shown")));
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("spotlight shown target=xkb:de"))) << qPrintable(m_orvane.output());
    EXPECT_TRUE(waitUntil([&] { return m_sway.activeLayout() == kDE; }, 5000));
    EXPECT_EQ(typeInto(*launcher), QStringLiteral("key z"));
    launcher.reset();
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("spotlight hidden restore=org.example.Latin")))
        << qPrintable(m_orvane.output());
    EXPECT_TRUE(waitUntil([&] { return m_sway.activeLayout() == kUS; }, 5000));
    EXPECT_EQ(m_orvane.count(QStringLiteral("activate ulauncher")), 0) << qPrintable(m_orvane.output());
}

// With Fcitx5 typing, its keyboard layouts pass keys through sway's current
// layout: Orvane switches Fcitx5 and holds sway at its first layout.
TEST_F(SwaySwitching, WithFcitx5SwaysLayoutStaysAtTheFirst)
{
    ASSERT_TRUE(hasProgram(QStringLiteral("fcitx5")));
    UnprivilegedBus bus;
    ASSERT_TRUE(bus.start(m_sway.home(), m_sway.home().filePath(QStringLiteral("bus"))));
    Fcitx5Daemon::writeProfile(m_sway.home().path(), {QStringLiteral("keyboard-us"), QStringLiteral("keyboard-ru")});
    ASSERT_TRUE(giveToUnprivileged(m_sway.home().path()));
    QProcessEnvironment env = m_sway.environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    WaylandClient fcitx5;
    ASSERT_TRUE(fcitx5.start(QStringLiteral("fcitx5"),
                             {QStringLiteral("--disable=ibusfrontend,wayland,waylandim,classicui,kimpanel,"
                                             "notificationitem,xcb,xim")},
                             env));
    ASSERT_TRUE(waitUntil([&] { return nameOwned(bus.connection(), QStringLiteral("org.fcitx.Fcitx5")); }, 15000));
    window(kLatin);
    ASSERT_TRUE(m_sway.command(QStringLiteral("input type:keyboard xkb_switch_layout %1").arg(kRU)));
    ASSERT_TRUE(m_sway.home().write(QStringLiteral(".config/Orvane/config.json"), baseConfig().encode()));
    ASSERT_TRUE(m_orvane.start({QStringLiteral("--headless")}, env,
                               QStringList{kSetpriv} + asUnprivileged(programCopies().of(QStringLiteral(ORVANE_BINARY)))));
    ASSERT_TRUE(startedOrSaysWhy());
    EXPECT_TRUE(m_orvane.output().contains(QStringLiteral(
        " + fcitx5 (auto: org.fcitx.Fcitx5 has an owner on the session bus; sway's layout held at its first)")))
        << qPrintable(m_orvane.output());
    EXPECT_TRUE(waitUntil([&] { return m_sway.activeLayout() == kUS; }, 5000)) << qPrintable(m_orvane.output());
    // Chosen in sway later on, it goes back too.
    ASSERT_TRUE(m_sway.command(QStringLiteral("input type:keyboard xkb_switch_layout %1").arg(kDE)));
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral(
        "sway: layout 2 was selected while an input method framework types; back to the first")))
        << qPrintable(m_orvane.output());
    EXPECT_TRUE(waitUntil([&] { return m_sway.activeLayout() == kUS; }, 5000));
    m_orvane.stop();
    fcitx5.stop();
}

// sway exits (and says so) or is killed outright: Orvane ends, by the lost
// connection, and leaves its configuration as it was.
class SwayGoingAway : public SwaySwitching, public ::testing::WithParamInterface<bool> {};

TEST_P(SwayGoingAway, EndsTheRunWithTheConfigurationIntact)
{
    const bool crash = GetParam();
    window(kLatin);
    window(kCyrillic);
    ASSERT_TRUE(startOrvane());
    ASSERT_TRUE(frontAndSwitch(kLatin, QStringLiteral("Latin Editor"), kUS));
    QFile config(configFile());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray saved = config.readAll();
    config.close();
    if (crash)
        ASSERT_EQ(::kill(static_cast<pid_t>(m_sway.pid()), SIGKILL), 0);
    else
        m_sway.command(QStringLiteral("exit")); // sway may leave before it answers
    ASSERT_TRUE(m_sway.waitForExit(10000));
    ASSERT_TRUE(m_orvane.waitForExit(15000)) << qPrintable(m_orvane.output());
    EXPECT_EQ(m_orvane.stop(), 1);
    EXPECT_TRUE(m_orvane.output().contains(QStringLiteral("sway connection lost; exiting"))) << qPrintable(m_orvane.output());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), saved);
}

INSTANTIATE_TEST_SUITE_P(ExitOrKill, SwayGoingAway, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Killed" : "Exits"; });

} // namespace
} // namespace orvane::test
