// Orvane's binary on a headless KDE Plasma compositor (kwin_wayland
// --virtual) with three layouts and Qt test windows, run as an unprivileged
// user: Orvane loads its KWin script, follows the front window through it,
// switches KWin's layout by rule, and takes the script out when it ends.

#include "Support/WaylandSession.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

constexpr int kUS = 0, kDE = 1, kRU = 2;

class KWinSwitching : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApp();
        for (const char* program : {"kwin_wayland", "Xwayland", "dbus-daemon", "setpriv"})
            ASSERT_TRUE(hasProgram(QLatin1String(program))) << program << ": the test packages are not installed";
        const QString error = m_kwin.start();
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        for (const char* name : {"Latin", "German", "Cyrillic"}) {
            ASSERT_TRUE(m_kwin.home().write(
                QStringLiteral(".local/share/applications/org.example.%1.desktop").arg(QLatin1String(name)),
                desktopEntry(QStringLiteral("%1 Editor").arg(QLatin1String(name)))));
        }
    }

    void TearDown() override
    {
        m_orvane.stop();
        m_windows.clear();
        m_kwin.stop();
    }

    void window(const QString& appID)
    {
        auto client = std::make_unique<WaylandClient>();
        QProcessEnvironment env = m_kwin.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        ASSERT_TRUE(client->start(programCopies().of(QStringLiteral(ORVANE_WAYWIN)), {appID}, env));
        ASSERT_TRUE(client->out().waitFor(QStringLiteral("shown"))) << "the window did not appear: " << qPrintable(appID);
        m_windows.push_back(std::move(client));
    }

    bool startOrvane()
    {
        AppConfig config;
        config.onboardingDone = true;
        config.sources = {{roles::english, QStringLiteral("xkb:us")}, {roles::native, QStringLiteral("xkb:ru")}};
        config.rules = {{QStringLiteral("org.example.Latin"), roles::english},
                        {QStringLiteral("org.example.Cyrillic"), roles::native},
                        {QStringLiteral("org.example.German"), QStringLiteral("xkb:de")}};
        if (!m_kwin.home().write(QStringLiteral(".config/Orvane/config.json"), config.encode()))
            return false;
        return m_orvane.start({QStringLiteral("--headless")}, m_kwin.environment(),
                              QStringList{kSetpriv} + asUnprivileged(programCopies().of(QStringLiteral(ORVANE_BINARY))))
            && startedOrSaysWhy();
    }

    bool startedOrSaysWhy()
    {
        if (m_orvane.waitFor(QStringLiteral("started build=")))
            return true;
        ADD_FAILURE() << "Orvane did not start:\n" << qPrintable(m_orvane.output());
        return false;
    }

    ::testing::AssertionResult frontAndSwitch(const QString& appID, const QString& name, int layout)
    {
        const QString line = QStringLiteral("switch %1 [").arg(name);
        const qsizetype before = m_orvane.count(line);
        if (!m_kwin.activate(appID))
            return ::testing::AssertionFailure() << "KWin did not activate " << qPrintable(appID);
        if (!waitUntil([&] { return m_orvane.count(line) > before && m_kwin.layout() == layout; }, 10000))
            return ::testing::AssertionFailure() << "KWin's layout is " << m_kwin.layout() << ", not " << layout
                                                 << "; Orvane's output:\n"
                                                 << qPrintable(m_orvane.output());
        return ::testing::AssertionSuccess();
    }

    KWinSession m_kwin;
    std::vector<std::unique_ptr<WaylandClient>> m_windows;
    OrvaneProcess m_orvane;
};

TEST_F(KWinSwitching, RulesSwitchKWinsLayoutAndTheScriptLeavesWithOrvane)
{
    window(QStringLiteral("org.example.Latin"));
    window(QStringLiteral("org.example.German"));
    window(QStringLiteral("org.example.Cyrillic"));
    ASSERT_TRUE(startOrvane());
    EXPECT_TRUE(m_orvane.output().contains(
        QStringLiteral("backends: kde (KWin on %1, auto: Wayland session, org.kde.KWin has an owner on the session bus)"
                       " + xkb (auto: org.fcitx.Fcitx5 has no owner on the session bus; kde's own layouts)")
            .arg(KWinSession::kSocket)))
        << qPrintable(m_orvane.output());
    EXPECT_TRUE(m_kwin.scriptLoaded(QStringLiteral("orvane")));
    // The script reports the window in front once it runs, which may be
    // after Orvane said it started: the steps begin after that report, or
    // the first step's window could be the one the script finds in front.
    ASSERT_TRUE(m_orvane.waitFor(QStringLiteral("activate Cyrillic Editor [org.example.Cyrillic]")))
        << qPrintable(m_orvane.output());
    struct Step {
        QString appID, name;
        int layout;
    };
    const Step steps[] = {
        {QStringLiteral("org.example.Latin"), QStringLiteral("Latin Editor"), kUS},
        {QStringLiteral("org.example.Cyrillic"), QStringLiteral("Cyrillic Editor"), kRU},
        {QStringLiteral("org.example.German"), QStringLiteral("German Editor"), kDE},
        {QStringLiteral("org.example.Latin"), QStringLiteral("Latin Editor"), kUS},
        {QStringLiteral("org.example.German"), QStringLiteral("German Editor"), kDE},
        {QStringLiteral("org.example.Cyrillic"), QStringLiteral("Cyrillic Editor"), kRU},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(qPrintable(step.appID));
        ASSERT_TRUE(frontAndSwitch(step.appID, step.name, step.layout));
    }
    EXPECT_TRUE(m_orvane.output().contains(
        QStringLiteral("switch German Editor [org.example.German] xkb:ru -> xkb:de status=0 readback=xkb:de ok=true")))
        << qPrintable(m_orvane.output());
    // Every change of focus passed through KWin's empty report: none of them
    // read as nothing in front, so each window was one activation.
    EXPECT_EQ(m_orvane.count(QStringLiteral("activate ")), 6 + 1) << qPrintable(m_orvane.output());

    // Asked to stop, as a session ends it: the script goes with it.
    EXPECT_EQ(m_orvane.stop(), 0);
    EXPECT_FALSE(m_kwin.scriptLoaded(QStringLiteral("orvane")));
}

TEST_F(KWinSwitching, OnlyKWinsReportsAreHeard)
{
    window(QStringLiteral("org.example.Latin"));
    window(QStringLiteral("org.example.Cyrillic"));
    ASSERT_TRUE(startOrvane());
    const QString orvane = m_kwin.connectionOf(m_orvane.pid());
    ASSERT_FALSE(orvane.isEmpty());
    // Another client of the bus claims the German editor came to the front.
    const QDBusMessage forged = m_kwin.call(orvane, QStringLiteral("/org/orvane/KWinScript"),
                                            QStringLiteral("org.orvane.KWinScript"), QStringLiteral("activated"),
                                            {QStringLiteral("{forged}"), QStringLiteral("org.example.German"),
                                             QString(), QString(), QStringLiteral("1"), QStringLiteral("forged")});
    EXPECT_EQ(forged.type(), QDBusMessage::ReplyMessage) << qPrintable(forged.errorMessage());
    EXPECT_TRUE(m_orvane.waitFor(QStringLiteral("a report from %1, not KWin, was ignored").arg(m_kwin.connectionOf(::getpid()))))
        << qPrintable(m_orvane.output());
    EXPECT_EQ(m_orvane.count(QStringLiteral("activate German")), 0) << qPrintable(m_orvane.output());
    // KWin's own still are.
    EXPECT_TRUE(frontAndSwitch(QStringLiteral("org.example.Latin"), QStringLiteral("Latin Editor"), kUS));
}

} // namespace
} // namespace orvane::test
