// Orvane's binary on a headless GNOME Shell (Wayland) with three input
// sources, its own Shell extension turned on, and Qt test windows, all run
// as an unprivileged user: Orvane follows the focused window through the
// extension, switches the Shell's source by rule, and the next key typed on
// Mutter's virtual keyboard lands in that source's layout. The extension
// turned off and on again, and the Shell restarting, are taken up.

#include "Platform/Gnome/GnomeWorkspace.h"
#include "Support/GnomeSession.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// The evdev code of the key labelled Y: "y" in English, "z" in German, "н"
// in Russian.
constexpr quint32 kKeyY = 21;

class GnomeSwitching : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApp();
        for (const char* program : {"gnome-shell", "dbus-daemon", "setpriv"})
            ASSERT_TRUE(hasProgram(QLatin1String(program))) << program << ": the test packages are not installed";
        const QString error = m_gnome.start(QStringLiteral(ORVANE_GNOME_EXTENSIONS),
                                            QStringLiteral(ORVANE_SOURCE_DIR "/tests/E2E/gnome"));
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        for (const char* name : {"Latin", "German", "Cyrillic"}) {
            ASSERT_TRUE(m_gnome.home().write(
                QStringLiteral(".local/share/applications/org.example.%1.desktop").arg(QLatin1String(name)),
                desktopEntry(QStringLiteral("%1 Editor").arg(QLatin1String(name)))));
        }
    }

    void TearDown() override
    {
        m_orvane.stop();
        m_windows.clear();
        m_gnome.stop();
    }

    WaylandClient* window(const QString& appID)
    {
        auto client = std::make_unique<WaylandClient>();
        QProcessEnvironment env = m_gnome.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // Qt would type through text-input, which the Shell hands to IBus;
        // with no IBus running here the Shell would keep the keys.
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("compose"));
        EXPECT_TRUE(client->start(programCopies().of(QStringLiteral(ORVANE_WAYWIN)), {appID}, env));
        EXPECT_TRUE(client->out().waitFor(QStringLiteral("shown"), 30000))
            << "the window did not appear: " << qPrintable(appID);
        m_windows.push_back(std::move(client));
        return m_windows.back().get();
    }

    bool startOrvane()
    {
        AppConfig config;
        config.onboardingDone = true;
        config.sources = {{roles::english, QStringLiteral("xkb:us")}, {roles::native, QStringLiteral("xkb:ru")}};
        config.rules = {{QStringLiteral("org.example.Latin"), roles::english},
                        {QStringLiteral("org.example.Cyrillic"), roles::native},
                        {QStringLiteral("org.example.German"), QStringLiteral("xkb:de")}};
        if (!m_gnome.home().write(QStringLiteral(".config/Orvane/config.json"), config.encode()))
            return false;
        if (m_orvane.start({QStringLiteral("--headless")}, m_gnome.environment(),
                           QStringList{kSetpriv} + asUnprivileged(programCopies().of(QStringLiteral(ORVANE_BINARY))))
            && m_orvane.waitFor(QStringLiteral("started build=")))
            return true;
        ADD_FAILURE() << "Orvane did not start:\n" << qPrintable(m_orvane.output());
        return false;
    }

    // Types Y once the keymap had its moment (see below), and once more
    // should the first be lost; what lands must still be the rule's
    // layout's letter.
    bool typeY(WaylandClient* window, const QString& typed)
    {
        const qsizetype keys = window->out().lines().count(typed);
        return m_gnome.type(kKeyY)
            && (window->out().waitFor(typed, 2000, keys + 1)
                || (m_gnome.type(kKeyY) && window->out().waitFor(typed, 3000, keys + 1)));
    }

    // Brings the window to the front, waits for Orvane's switch and the
    // Shell's source, types Y and returns what the window received.
    ::testing::AssertionResult frontSwitchAndType(WaylandClient* window, const QString& appID, const QString& name,
                                                  const QString& source, const QString& typed)
    {
        const QString line = QStringLiteral("switch %1 [").arg(name);
        const qsizetype before = m_orvane.count(line);
        const qsizetype focused = window->out().lines().count(QStringLiteral("focused"));
        if (!m_gnome.activate(appID))
            return ::testing::AssertionFailure() << "the Shell did not activate " << qPrintable(appID);
        if (!waitUntil([&] { return m_orvane.count(line) > before && m_gnome.currentSource() == source; }, 10000))
            return ::testing::AssertionFailure() << "the Shell's source is " << qPrintable(m_gnome.currentSource())
                                                 << ", not " << qPrintable(source) << "; Orvane's output:\n"
                                                 << qPrintable(m_orvane.output());
        // The client learns of its focus after the Shell decided it.
        if (!window->out().waitFor(QStringLiteral("focused"), 5000, focused + 1))
            return ::testing::AssertionFailure() << "the window did not take keyboard focus";
        // The new keymap reaches the client after the Shell switched, and
        // nothing outside shows when: a key typed at once may be lost.
        spin(300);
        if (!typeY(window, typed))
            return ::testing::AssertionFailure()
                << "the window received " << qPrintable(window->out().lines().join(QLatin1Char('|'))) << ", not "
                << qPrintable(typed) << "; the Shell's focus: "
                << qPrintable(m_gnome.eval(QStringLiteral("global.display.focus_window ? "
                                                          "global.display.focus_window.get_wm_class() : 'none'")))
                << "; stage key focus: " << qPrintable(m_gnome.eval(QStringLiteral("(() => { let a = global.stage.key_focus; const n = []; while (a) { n.push(a.constructor.name + ':' + (a.name || a.style_class || '')); a = a.get_parent(); } return n.join('<') + ' modal=' + Main.modalCount; })()")));
        return ::testing::AssertionSuccess();
    }

    GnomeSession m_gnome;
    std::vector<std::unique_ptr<WaylandClient>> m_windows;
    OrvaneProcess m_orvane;
};

struct Step {
    int window;
    QString appID, name, source, typed;
};
const Step kSteps[] = {
    {0, QStringLiteral("org.example.Latin"), QStringLiteral("Latin Editor"), QStringLiteral("xkb:us"), QStringLiteral("key y")},
    {2, QStringLiteral("org.example.Cyrillic"), QStringLiteral("Cyrillic Editor"), QStringLiteral("xkb:ru"), QStringLiteral("key н")},
    {1, QStringLiteral("org.example.German"), QStringLiteral("German Editor"), QStringLiteral("xkb:de"), QStringLiteral("key z")},
    {0, QStringLiteral("org.example.Latin"), QStringLiteral("Latin Editor"), QStringLiteral("xkb:us"), QStringLiteral("key y")},
    {1, QStringLiteral("org.example.German"), QStringLiteral("German Editor"), QStringLiteral("xkb:de"), QStringLiteral("key z")},
};

TEST_F(GnomeSwitching, RulesSwitchTheShellsSourceAndTheNextKeyLandsInIt)
{
    WaylandClient* windows[] = {window(QStringLiteral("org.example.Latin")), window(QStringLiteral("org.example.German")),
                                window(QStringLiteral("org.example.Cyrillic"))};
    ASSERT_TRUE(startOrvane());
    EXPECT_TRUE(m_orvane.output().contains(
        QStringLiteral("backends: gnome (GNOME Shell (extension %1 answers), auto: Wayland session, org.gnome.Shell has "
                       "an owner on the session bus) + xkb (auto: org.fcitx.Fcitx5 has no owner on the session bus; the "
                       "GNOME Shell's own sources)")
            .arg(GnomeSession::extensionUUID())))
        << qPrintable(m_orvane.output());
    for (const Step& step : kSteps) {
        SCOPED_TRACE(qPrintable(step.appID));
        ASSERT_TRUE(frontSwitchAndType(windows[step.window], step.appID, step.name, step.source, step.typed));
    }
    EXPECT_TRUE(m_orvane.output().contains(
        QStringLiteral("switch German Editor [org.example.German] xkb:ru -> xkb:de status=0 readback=xkb:de ok=true")))
        << qPrintable(m_orvane.output());
    EXPECT_EQ(m_orvane.stop(), 0);
}

TEST_F(GnomeSwitching, TheExtensionOffAndOnAgainAndTheShellRestartingAreTakenUp)
{
    WaylandClient* cyrillic = window(QStringLiteral("org.example.Cyrillic"));
    WaylandClient* latin = window(QStringLiteral("org.example.Latin"));
    ASSERT_TRUE(startOrvane());
    ASSERT_TRUE(frontSwitchAndType(cyrillic, QStringLiteral("org.example.Cyrillic"), QStringLiteral("Cyrillic Editor"),
                                   QStringLiteral("xkb:ru"), QStringLiteral("key н")));

    // Off: Orvane says what to do, and nothing is switched.
    ASSERT_TRUE(m_gnome.setExtension(false));
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("turn it on with: gnome-extensions enable ") + GnomeSession::extensionUUID()))
        << qPrintable(m_orvane.output());
    const qsizetype switches = m_orvane.count(QStringLiteral("switch "));
    ASSERT_TRUE(m_gnome.activate(QStringLiteral("org.example.Latin")));
    spin(500);
    EXPECT_EQ(m_orvane.count(QStringLiteral("switch ")), switches) << qPrintable(m_orvane.output());
    EXPECT_EQ(m_gnome.currentSource(), QStringLiteral("xkb:ru"));

    // On again: taken up without a restart of Orvane.
    ASSERT_TRUE(m_gnome.setExtension(true));
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("Orvane's GNOME Shell extension answers"), 10000, 2))
        << qPrintable(m_orvane.output());
    ASSERT_TRUE(frontSwitchAndType(cyrillic, QStringLiteral("org.example.Cyrillic"), QStringLiteral("Cyrillic Editor"),
                                   QStringLiteral("xkb:ru"), QStringLiteral("key н")));
    ASSERT_TRUE(frontSwitchAndType(latin, QStringLiteral("org.example.Latin"), QStringLiteral("Latin Editor"),
                                   QStringLiteral("xkb:us"), QStringLiteral("key y")));

    // The Shell restarts under Orvane (its windows go with the old one).
    m_windows.clear();
    m_gnome.stopShell();
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("GNOME Shell left the session bus"))) << qPrintable(m_orvane.output());
    const QString error = m_gnome.startShell();
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("Orvane's GNOME Shell extension answers"), 20000, 3))
        << qPrintable(m_orvane.output());
    // Each new window takes focus as it appears, and is switched for.
    const qsizetype german = m_orvane.count(QStringLiteral("switch German Editor [org.example.German] "));
    window(QStringLiteral("org.example.German"));
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("switch German Editor [org.example.German] "), 10000, german + 1))
        << qPrintable(m_orvane.output());
    const qsizetype toRussian = m_orvane.count(QStringLiteral("-> xkb:ru status=0 readback=xkb:ru ok=true"));
    cyrillic = window(QStringLiteral("org.example.Cyrillic"));
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("-> xkb:ru status=0 readback=xkb:ru ok=true"), 10000, toRussian + 1))
        << qPrintable(m_orvane.output());
    EXPECT_TRUE(waitUntil([&] { return m_gnome.currentSource() == QLatin1String("xkb:ru"); }, 5000))
        << qPrintable(m_gnome.currentSource());
    spin(300); // the keymap, as above
    EXPECT_TRUE(typeY(cyrillic, QStringLiteral("key н"))) << qPrintable(cyrillic->out().lines().join(QLatin1Char('|')));
    EXPECT_EQ(m_orvane.stop(), 0);
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

// The extension turned on the way Orvane's settings do it, first for a
// Shell that started before the extension was installed (a new login is
// needed, and after it the extension is on without another step), then for
// one that knows it but has it off.
TEST(GnomeExtensionSetup, TurnedOnAsOrvaneDoesIt)
{
    ensureCoreApp();
    ASSERT_TRUE(hasProgram(QStringLiteral("gnome-shell"))) << "the test packages are not installed";
    GnomeSession gnome;
    const QString error = gnome.start(QStringLiteral(ORVANE_GNOME_EXTENSIONS),
                                      QStringLiteral(ORVANE_SOURCE_DIR "/tests/E2E/gnome"),
                                      {false, false});
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    // This process writes the Shell's settings where the session reads them.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", gnome.home().filePath(QStringLiteral(".config")).toUtf8());
    ASSERT_TRUE(gnome.installExtension());

    QStringList log;
    QString why;
    const std::unique_ptr<gnome::GnomeWorkspace> workspace
        = gnome::GnomeWorkspace::connect(gnome.bus(), [&](const QString& line) { log.append(line); }, &why);
    ASSERT_TRUE(workspace) << qPrintable(why);
    EXPECT_EQ(workspace->extensionUUID(), GnomeSession::extensionUUID()) << "the form for this Shell's version";
    EXPECT_FALSE(workspace->extensionAnswers());
    EXPECT_FALSE(workspace->limits().desktopExtensionActive);
    EXPECT_FALSE(workspace->canObserveFrontApplication());

    QString detail;
    EXPECT_EQ(workspace->enableDesktopExtension(&detail), ExtensionSetup::NewLoginNeeded) << qPrintable(detail);
    QFile settings(gnome.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains(GnomeSession::extensionUUID().toUtf8())) << "listed for the next login";
    ASSERT_TRUE(giveToUnprivileged(gnome.home().path()));

    // The next login: the Shell turns it on by itself.
    gnome.stopShell();
    const QString restarted = gnome.startShell();
    ASSERT_TRUE(restarted.isEmpty()) << qPrintable(restarted);
    EXPECT_TRUE(waitUntil([&] { return workspace->extensionAnswers(); }, 10000)) << qPrintable(log.join(QLatin1Char('\n')));
    EXPECT_TRUE(workspace->limits().desktopExtensionActive);

    // Turned off in GNOME's Extensions application: on again at once.
    ASSERT_TRUE(gnome.setExtension(false));
    EXPECT_TRUE(waitUntil([&] { return !workspace->extensionAnswers(); }, 10000));
    EXPECT_EQ(workspace->enableDesktopExtension(&detail), ExtensionSetup::Enabled) << qPrintable(detail);
    EXPECT_TRUE(workspace->extensionAnswers());
    EXPECT_EQ(workspace->enableDesktopExtension(&detail), ExtensionSetup::NotNeeded) << qPrintable(detail);
}

} // namespace
} // namespace orvane::test
