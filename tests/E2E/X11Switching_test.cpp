#include "Activation/Kerrow.h"
#include "Activation/KerrowInternal.h"
#include "App/OSCompatibility.h"
#include "Platform/OsRelease.h"
#include "E2E/E2ESupport.h"
#include "Platform/X11/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace orvane::testing {
namespace {

using Window = xcb_window_t;

// Desktop entries the window identities are matched against.
void installDesktopEntries(const QString& dataHome)
{
    QDir().mkpath(dataHome + QStringLiteral("/applications"));
    const std::pair<const char*, const char*> entries[] = {
        {"org.example.Gamma.desktop",
         "[Desktop Entry]\nType=Application\nName=Gamma Editor\nExec=true\nStartupWMClass=gamma-win\n"},
        {"org.example.Delta.desktop", "[Desktop Entry]\nType=Application\nName=Delta Viewer\nExec=true\n"},
    };
    for (const auto& [name, text] : entries) {
        QFile file(dataHome + QStringLiteral("/applications/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
}

class X11Switching : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir data;
        // GIO reads the data folders once per process: set them first.
        qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("share")).toUtf8());
        qputenv("XDG_DATA_DIRS", data.filePath(QStringLiteral("none")).toUtf8());
        installDesktopEntries(data.filePath(QStringLiteral("share")));
        qtApp();
    }

    void SetUp() override
    {
        m_desktop = std::make_unique<VirtualDesktop>(layouts(), withWindowManager());
        ASSERT_TRUE(m_desktop->ok()) << qPrintable(m_desktop->error());
        m_client = std::make_unique<X11TestClient>(m_desktop->display());
        ASSERT_TRUE(m_client->ok());
    }

    void TearDown() override
    {
        for (OwnWindow& own : m_ownWindows)
            closeOwnWindow(own);
        m_run.reset();
        m_client.reset();
        m_desktop.reset();
    }

    virtual QString layouts() const { return QStringLiteral("us,ru,de"); }
    virtual bool withWindowManager() const { return true; }

    static AppConfig baseConfig()
    {
        AppConfig config;
        config.sources = {{roles::english, QStringLiteral("xkb:us")}, {roles::native, QStringLiteral("xkb:ru")}};
        config.rules = {{QStringLiteral("org.example.Alpha"), roles::english},
                        {QStringLiteral("Beta"), roles::native},
                        {QStringLiteral("org.example.Gamma"), QStringLiteral("xkb:de")}};
        return config;
    }

    enum class Storage { Memory, File };

    // Use as ASSERT_TRUE(startOrvane(...)). With Storage::File the
    // configuration is a file, read and saved as a user's run does.
    bool startOrvane(const AppConfig& config = baseConfig(), Storage storage = Storage::Memory)
    {
        AppDelegate::Options options;
        options.logPath = m_logDir.filePath(QStringLiteral("log.txt"));
        options.echo = nullptr;
        if (storage == Storage::Memory) {
            options.initialConfig = config;
        } else {
            QFile file(configFile());
            if (!file.open(QIODevice::WriteOnly) || file.write(config.encode()) < 0) {
                ADD_FAILURE() << "cannot write " << qPrintable(configFile());
                return false;
            }
            options.configPath = configFile();
        }
        QString error;
        m_run = HeadlessRun::create({QStringLiteral("x11"), QStringLiteral("xkb"), m_desktop->display()},
                                    std::move(options), &error);
        EXPECT_TRUE(m_run) << qPrintable(error);
        if (!m_run)
            return false;
        m_run->delegate().logger().setObserver([this](const QString& line) { m_lines.append(line); });
        m_run->start();
        return true;
    }

    static WindowSpec spec(const QByteArray& instance, const QByteArray& className)
    {
        WindowSpec out;
        out.title = QString::fromLatin1(className);
        out.wmClass = std::pair<QByteArray, QByteArray>(instance, className);
        out.pid = 4242;
        return out;
    }

    // An application that names itself by its GTK application id.
    static WindowSpec alphaSpec()
    {
        WindowSpec out = spec("alpha", "Alpha");
        out.gtkApplicationID = QByteArray("org.example.Alpha");
        return out;
    }

    Window window(const WindowSpec& windowSpec)
    {
        const Window made = m_client->createWindow(windowSpec);
        EXPECT_NE(made, Window(XCB_WINDOW_NONE)) << "the window manager did not manage the window\n"
                                                 << qPrintable(m_client->windowManagerReport())
                                                 << qPrintable(m_desktop->describe());
        // openbox puts a new window in front; let that settle so that what
        // Orvane finds in front at its start is known.
        EXPECT_TRUE(m_client->waitActive(made)) << "the new window did not come to the front";
        return made;
    }

    // A window made by a process of its own, as a launcher's is: the server
    // names that process as the window's owner, whatever `spec.pid` claims.
    struct OwnWindow {
        std::shared_ptr<QProcess> process;
        Window id = XCB_WINDOW_NONE;
        qint64 pid = 0;
    };
    OwnWindow ownWindow(const WindowSpec& windowSpec)
    {
        OwnWindow out;
        out.process = std::make_shared<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_desktop->display()));
        out.process->setProcessEnvironment(env);
        QStringList args{QStringLiteral("window"), QStringLiteral("--class"),
                         QString::fromLatin1(windowSpec.wmClass->first + ',' + windowSpec.wmClass->second)};
        if (windowSpec.pid)
            args << QStringLiteral("--pid") << QString::number(*windowSpec.pid);
        out.process->start(QStringLiteral(ORVANE_TESTWIN), args);
        // Its window id comes once the window manager manages the window.
        // Orvane does not run meanwhile, as in window(): it takes the
        // window manager's changes once they are made.
        while (!out.process->canReadLine() && out.process->waitForReadyRead(10000)) {
        }
        EXPECT_TRUE(out.process->canReadLine()) << qPrintable(out.process->readAllStandardError());
        out.id = out.process->readLine().trimmed().toUInt();
        out.pid = out.process->processId();
        EXPECT_TRUE(m_client->waitActive(out.id)) << "the new window did not come to the front";
        m_ownWindows.push_back(out);
        return out;
    }
    // The process ends and its window goes with its connection.
    static void closeOwnWindow(OwnWindow& own)
    {
        if (own.process->state() == QProcess::NotRunning)
            return;
        own.process->closeWriteChannel();
        if (!own.process->waitForFinished(5000))
            own.process->kill();
        own.process->waitForFinished(5000);
    }
    void setOpacity(Window target, std::uint32_t opacity)
    {
        m_client->setProperty(target, {"_NET_WM_WINDOW_OPACITY", "CARDINAL", 32,
                                       QByteArray(reinterpret_cast<const char*>(&opacity), 4)});
    }

    // Brings the window to the front through the window manager and, when
    // Orvane runs, lets it take the change before going on, as it would
    // between two clicks of a user.
    void front(Window target)
    {
        // A window already in front raises no change: put another one there
        // first.
        if (m_client->activeWindow() == target) {
            if (m_neutral == XCB_WINDOW_NONE)
                m_neutral = window(spec("neutral", "Neutral"));
            bringForward(m_neutral);
        }
        bringForward(target);
    }
    void bringForward(Window target)
    {
        m_client->activate(target);
        EXPECT_TRUE(m_client->waitActive(target));
        // Orvane reads the front window when it takes a change notice, so a
        // notice it takes from now on sees `target`.
        const auto mark = std::chrono::steady_clock::now();
        if (x11::X11Workspace* workspace = m_run ? m_run->backends().x11Workspace() : nullptr) {
            EXPECT_TRUE(spinUntil([&] { return workspace->lastActivationEventAt() >= mark; }));
        }
    }

    // The user picks a layout from a client of their own. A change in the
    // first second after an activation is never taken for the user's, so
    // the pick comes later, as a person's would.
    void pickByHand(X11TestClient& user, int group)
    {
        spinUntil([] { return false; }, 1100);
        user.lockGroup(group);
    }

    bool waitForLine(const QString& fragment, int timeoutMs = 5000)
    {
        return spinUntil([&] { return countLines(fragment) > 0; }, timeoutMs);
    }
    int countLines(const QString& fragment) const
    {
        int count = 0;
        for (const QString& line : m_lines)
            count += line.contains(fragment) ? 1 : 0;
        return count;
    }
    bool waitForGroup(int group, int timeoutMs = 5000)
    {
        return spinUntil([&] { return m_client->group() == group; }, timeoutMs);
    }
    QString log() const { return m_lines.join(QLatin1Char('\n')); }
    QString configFile() const { return m_logDir.filePath(QStringLiteral("config.json")); }
    // The configuration as saved now.
    std::optional<AppConfig> savedConfig() const
    {
        QFile file(configFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return AppConfig::decode(file.readAll());
    }

    std::unique_ptr<VirtualDesktop> m_desktop;
    std::unique_ptr<X11TestClient> m_client;
    std::unique_ptr<HeadlessRun> m_run;
    QTemporaryDir m_logDir;
    QStringList m_lines;
    Window m_neutral = XCB_WINDOW_NONE;
    std::vector<OwnWindow> m_ownWindows;
};

constexpr int kUS = 0, kRU = 1, kDE = 2;

TEST_F(X11Switching, FrontApplicationIsIdentifiedAsTheDesktopSeesIt)
{
    ASSERT_TRUE(startOrvane());
    struct Case {
        const char* what;
        WindowSpec spec;
        QString expected; // the activation line's "<name> [<bundle id>]"
        std::int32_t pid;
    };
    const WindowSpec gtk = alphaSpec();
    WindowSpec kde = spec("kilo", "Kilo");
    kde.kdeDesktopFile = QByteArray("/usr/share/applications/org.example.Kilo.desktop");
    WindowSpec startupClass = spec("gamma-win", "Gamma-win");
    WindowSpec idByClass = spec("org.example.delta", "ORG.EXAMPLE.DELTA");
    WindowSpec plain = spec("plain", "Plain");
    WindowSpec noPid = spec("nopid", "NoPid");
    noPid.pid.reset();
    const Case cases[] = {
        {"GTK application id", gtk, QStringLiteral("Alpha [org.example.Alpha]"), 4242},
        {"KDE desktop file", kde, QStringLiteral("Kilo [org.example.Kilo]"), 4242},
        {"StartupWMClass of a desktop entry", startupClass, QStringLiteral("Gamma Editor [org.example.Gamma]"), 4242},
        {"desktop entry id equal to the class, ignoring case", idByClass,
         QStringLiteral("Delta Viewer [org.example.Delta]"), 4242},
        {"WM_CLASS alone", plain, QStringLiteral("Plain [Plain]"), 4242},
        {"no _NET_WM_PID: the server names the client", noPid, QStringLiteral("NoPid [NoPid]"),
         static_cast<std::int32_t>(::getpid())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front(window(c.spec));
        EXPECT_TRUE(waitForLine(QStringLiteral("activate ") + c.expected)) << qPrintable(log());
        const std::optional<RunningApp> app = m_run->backends().platform().workspace.frontmostApplication();
        ASSERT_TRUE(app.has_value());
        EXPECT_EQ(app->pid, c.pid);
    }
}

TEST_F(X11Switching, EachApplicationGetsItsRule)
{
    const Window alpha = window(alphaSpec());
    const Window beta = window(spec("beta", "Beta"));
    const Window gamma = window(spec("gamma-win", "Gamma-win"));
    ASSERT_TRUE(startOrvane());
    const std::pair<Window, int> steps[] = {{beta, kRU}, {alpha, kUS}, {gamma, kDE}, {beta, kRU}, {alpha, kUS}};
    for (const auto& [target, group] : steps) {
        front(target);
        EXPECT_TRUE(waitForGroup(group)) << "group " << m_client->group() << "\n" << qPrintable(log());
    }
    EXPECT_TRUE(waitForLine(QStringLiteral("switch Beta [Beta] xkb:us -> xkb:ru status=0 readback=xkb:ru ok=true")))
        << qPrintable(log());
}

TEST_F(X11Switching, ActivationLibraryTalksToTheFocusedWindowsProcess)
{
    const Window beta = window(spec("beta", "Beta"));
    window(spec("other", "Other"));
    ASSERT_TRUE(startOrvane());
    front(beta);
    pid_t focus = 0;
    EXPECT_EQ(KerrowGetKeyFocusProcessID(&focus), 0);
    EXPECT_EQ(focus, 4242); // the window's _NET_WM_PID

    const std::optional<SourceInfo> german = m_run->delegate().catalog().find(QStringLiteral("xkb:de"));
    ASSERT_TRUE(german.has_value());
    KerrowSelectionOptions options = KerrowDefaultSelectionOptions();
    options.maxAttempts = 2;
    options.retryDelayMs = 1;
    const KerrowSelectionResult result = KerrowSelectInputSourceWithOptions(KerrowSourceRef(german->ref.get()), &options);
    EXPECT_EQ(result.status, 0) << KerrowStatusString(result.status);
    EXPECT_TRUE(result.verified);
    EXPECT_EQ(result.focusPID, 4242);
    EXPECT_EQ(result.serverError, 0);
    EXPECT_EQ(m_client->group(), kDE);
}

TEST_F(X11Switching, GlobalDefaultCoversApplicationsWithoutRule)
{
    const Window plain = window(spec("plain", "Plain"));
    AppConfig config = baseConfig();
    config.globalDefault = QStringLiteral("xkb:de");
    ASSERT_TRUE(startOrvane(config));
    front(plain);
    EXPECT_TRUE(waitForGroup(kDE)) << qPrintable(log());
}

TEST_F(X11Switching, ExcludedApplicationIsLeftAlone)
{
    const Window beta = window(spec("beta", "Beta"));
    const Window plain = window(spec("plain", "Plain"));
    AppConfig config = baseConfig();
    config.globalDefault = roles::native;
    config.excluded = {QStringLiteral("Plain")};
    ASSERT_TRUE(startOrvane(config));
    front(beta);
    ASSERT_TRUE(waitForGroup(kRU));
    m_client->lockGroup(kDE);
    front(plain);
    // The decision is made while the activation line is written.
    ASSERT_TRUE(waitForLine(QStringLiteral("activate Plain [Plain]"))) << qPrintable(log());
    EXPECT_EQ(m_client->group(), kDE);
    EXPECT_EQ(countLines(QStringLiteral("switch Plain")), 0) << qPrintable(log());
}

TEST_F(X11Switching, RememberLastRestoresTheLastSource)
{
    const Window beta = window(spec("beta", "Beta"));
    AppConfig config = baseConfig();
    config.lastMode = {{QStringLiteral("Beta"), true}};
    config.lastSources = {{QStringLiteral("Beta"), QStringLiteral("xkb:de")}};
    ASSERT_TRUE(startOrvane(config));
    front(beta);
    EXPECT_TRUE(waitForGroup(kDE)) << qPrintable(log());
}

TEST_F(X11Switching, KeyboardGrabOfAnotherClientMeansSecureInput)
{
    const Window alpha = window(spec("alpha2", "Alpha2"));
    const Window beta = window(spec("beta", "Beta"));
    ASSERT_TRUE(startOrvane());
    front(alpha);
    ASSERT_TRUE(waitForLine(QStringLiteral("activate Alpha2 [Alpha2]")));
    X11TestClient prompt(m_desktop->display());
    ASSERT_TRUE(prompt.grabKeyboard());
    front(beta);
    EXPECT_TRUE(waitForLine(QStringLiteral("skip secureInput Beta [Beta]"))) << qPrintable(log());
    EXPECT_EQ(m_client->group(), kUS);
    prompt.ungrabKeyboard();
    front(alpha);
    front(beta);
    EXPECT_TRUE(waitForGroup(kRU)) << qPrintable(log());
}

TEST_F(X11Switching, PasswordPromptInFrontMeansSecureInput)
{
    const Window prompt = window(spec("pinentry", "Pinentry-gtk-2"));
    window(spec("other", "Other"));
    AppConfig config = baseConfig();
    config.globalDefault = roles::native;
    ASSERT_TRUE(startOrvane(config));
    front(prompt);
    EXPECT_TRUE(waitForLine(QStringLiteral("skip secureInput Pinentry-gtk-2 [Pinentry-gtk-2]"))) << qPrintable(log());
    EXPECT_EQ(m_client->group(), kUS);
}

TEST_F(X11Switching, WindowThatVanishesWhileBeingResolvedIsSkipped)
{
    const Window beta = window(spec("beta", "Beta"));
    ASSERT_TRUE(startOrvane());
    // Exactly the race: the front window is gone when Orvane reads it.
    const Window gone = window(spec("gone", "Gone"));
    m_client->destroyWindow(gone);
    // Once the window manager has moved on (and Orvane with it), the front
    // window is set to the dead one, as if the change and the close crossed.
    ASSERT_TRUE(spinUntil([&] { return m_client->activeWindow() != gone; }));
    spinUntil([] { return false; }, 200);
    m_client->setProperty(m_client->root(), {"_NET_ACTIVE_WINDOW", "WINDOW", 32,
                                             QByteArray(reinterpret_cast<const char*>(&gone), 4)});
    EXPECT_TRUE(waitForLine(QStringLiteral("closed before it could be read"))) << qPrintable(log());
    // And the real thing, a few times: activated and destroyed at once.
    for (int i = 0; i < 10; ++i) {
        const Window brief = window(spec("brief", "Brief"));
        m_client->activate(brief);
        m_client->destroyWindow(brief);
        spinUntil([] { return false; }, 20);
    }
    front(beta);
    EXPECT_TRUE(waitForGroup(kRU)) << qPrintable(log());
}

TEST_F(X11Switching, HostilePropertiesAreIgnoredSafely)
{
    ASSERT_TRUE(startOrvane());
    struct Case {
        const char* what;
        WindowSpec spec;
        QString activation; // expected "activate ..." text
        QString complaint;  // expected log fragment
    };
    WindowSpec badUtf8 = spec("hostile-a", "HostileA");
    badUtf8.gtkApplicationID = QByteArray("org.\xff\xfe.bad");
    WindowSpec hugeClass;
    hugeClass.gtkApplicationID = QByteArray("org.example.Big");
    hugeClass.raw.append({"WM_CLASS", "STRING", 8, QByteArray(64 * 1024, 'x')});
    WindowSpec classAsNumber;
    classAsNumber.kdeDesktopFile = QByteArray("org.example.Typed");
    classAsNumber.raw.append({"WM_CLASS", "CARDINAL", 32, QByteArray(8, '\x01')});
    WindowSpec pidAsText = spec("pidtext", "PidText");
    pidAsText.pid.reset();
    pidAsText.raw.append({"_NET_WM_PID", "STRING", 8, QByteArray("1234")});
    WindowSpec idAsNumber = spec("idnumber", "IdNumber");
    idAsNumber.raw.append({"_GTK_APPLICATION_ID", "INTEGER", 32, QByteArray(4, '\x07')});
    WindowSpec controlChars = spec("ctl", "Bad\nName\x01");
    const Case cases[] = {
        {"invalid UTF-8 application id", badUtf8, QStringLiteral("activate HostileA [HostileA]"),
         QStringLiteral("_GTK_APPLICATION_ID that is not valid UTF-8")},
        {"64 KB WM_CLASS", hugeClass, QStringLiteral("activate ? [org.example.Big]"),
         QStringLiteral("WM_CLASS that is too long")},
        {"WM_CLASS of the wrong type", classAsNumber, QStringLiteral("activate ? [org.example.Typed]"),
         QStringLiteral("WM_CLASS of the wrong type")},
        {"_NET_WM_PID as text", pidAsText, QStringLiteral("activate PidText [PidText]"),
         QStringLiteral("unusable _NET_WM_PID")},
        {"application id as a number", idAsNumber, QStringLiteral("activate IdNumber [IdNumber]"),
         QStringLiteral("_GTK_APPLICATION_ID of the wrong type")},
        {"control characters in WM_CLASS", controlChars, QStringLiteral("activate BadName [BadName]"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front(window(c.spec));
        EXPECT_TRUE(waitForLine(c.activation)) << qPrintable(log());
        if (!c.complaint.isEmpty()) {
            EXPECT_GT(countLines(c.complaint), 0) << qPrintable(log());
        }
    }
    // Still switching afterwards.
    front(window(spec("beta", "Beta")));
    EXPECT_TRUE(waitForGroup(kRU)) << qPrintable(log());
}

TEST_F(X11Switching, ManualGroupChangeIsNoticed)
{
    ASSERT_TRUE(startOrvane());
    X11TestClient other(m_desktop->display());
    other.lockGroup(kDE);
    EXPECT_TRUE(waitForLine(QStringLiteral("sourceChanged -> xkb:de"))) << qPrintable(log());
}

TEST_F(X11Switching, ManualChoiceMadeTwiceBecomesTheRule)
{
    const Window alpha = window(alphaSpec());
    const Window plain = window(spec("plain", "Plain"));
    const Window beta = window(spec("beta", "Beta"));
    AppConfig config = baseConfig();
    config.onboardingDone = true;
    ASSERT_TRUE(startOrvane(config, Storage::File));
    ASSERT_TRUE(savedConfig().has_value());
    X11TestClient user(m_desktop->display());
    struct Case {
        const char* what;
        Window target;
        QString name;     // "<name> [<bundle id>]"
        QString bundleID;
        int groupInFront; // the group while it is in front, before learning
    };
    const Case cases[] = {
        {"no rule yet: the layout stays as it was", plain, QStringLiteral("Plain [Plain]"), QStringLiteral("Plain"),
         kRU},
        {"a rule that gives another layout", alpha, QStringLiteral("Alpha [org.example.Alpha]"),
         QStringLiteral("org.example.Alpha"), kUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From another application back to this one, as between two picks.
        auto comeBack = [&](int group) {
            front(beta);
            ASSERT_TRUE(waitForGroup(kRU)) << qPrintable(log());
            front(c.target);
            ASSERT_TRUE(waitForGroup(group)) << qPrintable(log());
        };
        ASSERT_NO_FATAL_FAILURE(comeBack(c.groupInFront));
        pickByHand(user, kDE);
        EXPECT_TRUE(waitForLine(QStringLiteral("learn pending %1 -> xkb:de (1/2)").arg(c.name))) << qPrintable(log());
        EXPECT_EQ(savedConfig().value_or(AppConfig()).rules.value(c.bundleID), config.rules.value(c.bundleID));

        // The same pick again within two minutes.
        ASSERT_NO_FATAL_FAILURE(comeBack(c.groupInFront));
        pickByHand(user, kDE);
        EXPECT_TRUE(waitForLine(QStringLiteral("learn %1 -> xkb:de (2/2)").arg(c.name))) << qPrintable(log());
        EXPECT_EQ(savedConfig().value_or(AppConfig()).rules.value(c.bundleID), QStringLiteral("xkb:de"));

        // And from now on it is what the application gets.
        ASSERT_NO_FATAL_FAILURE(comeBack(kDE));
        EXPECT_TRUE(waitForLine(QStringLiteral("switch %1 xkb:ru -> xkb:de status=0").arg(c.name))) << qPrintable(log());
    }
}

TEST_F(X11Switching, FileManagerIsNeverTaughtALayout)
{
    WindowSpec filesSpec = spec("org.gnome.Nautilus", "Org.gnome.Nautilus");
    filesSpec.gtkApplicationID = QByteArray("org.gnome.Nautilus");
    const Window beta = window(spec("beta", "Beta"));
    const Window files = window(filesSpec);
    ASSERT_TRUE(startOrvane());
    X11TestClient user(m_desktop->display());
    for (int round = 1; round <= 2; ++round) {
        front(beta);
        ASSERT_TRUE(waitForGroup(kRU)) << qPrintable(log());
        front(files);
        pickByHand(user, kDE);
        // Noticed like any other change, and let go.
        ASSERT_TRUE(spinUntil([&] { return countLines(QStringLiteral("sourceChanged -> xkb:de")) == round; }))
            << qPrintable(log());
    }
    EXPECT_EQ(countLines(QStringLiteral("learn")), 0) << qPrintable(log());
    EXPECT_FALSE(m_run->delegate().store().config().rules.contains(QStringLiteral("org.gnome.Nautilus")));
}

TEST_F(X11Switching, LauncherOverlayGetsItsRuleAndGivesBackTheLayout)
{
    const Window beta = window(spec("beta", "Beta"));
    window(spec("other", "Other"));
    AppConfig config = baseConfig();
    config.rules.insert(QString::fromLatin1(kLauncherOverlayBundleID), QStringLiteral("xkb:de"));
    ASSERT_TRUE(startOrvane(config));
    front(beta);
    ASSERT_TRUE(waitForGroup(kRU)) << qPrintable(log());

    // With no launcher yet the poll goes quiet; the launcher's window has to
    // wake it.
    EXPECT_TRUE(spinUntil([&] { return m_run->delegate().spotlightWatcher().isQuiet(); }));

    OwnWindow rofi = ownWindow(spec("rofi", "Rofi"));
    EXPECT_TRUE(waitForLine(QStringLiteral("spotlight shown target=xkb:de"))) << qPrintable(log());
    EXPECT_TRUE(waitForGroup(kDE));
    // Fully transparent counts as hidden; the layout goes back to Beta's.
    setOpacity(rofi.id, 0);
    EXPECT_TRUE(waitForLine(QStringLiteral("spotlight hidden restore=Beta"))) << qPrintable(log());
    EXPECT_TRUE(waitForGroup(kRU));
    closeOwnWindow(rofi);
    // Shown again by a new launcher process, hidden when it closes.
    OwnWindow again = ownWindow(spec("rofi", "Rofi"));
    EXPECT_TRUE(spinUntil([&] { return countLines(QStringLiteral("spotlight shown")) == 2; })) << qPrintable(log());
    closeOwnWindow(again);
    EXPECT_TRUE(spinUntil([&] { return countLines(QStringLiteral("spotlight hidden restore=Beta")) == 2; }))
        << qPrintable(log());
    EXPECT_TRUE(waitForGroup(kRU));
    // Taking focus, a launcher is not an application coming to the front.
    EXPECT_EQ(countLines(QStringLiteral("activate Rofi")), 0) << qPrintable(log());
}

// Any client can write any number into _NET_WM_PID. A launcher window
// claiming pid 1 (as sandboxed applications' windows often do, from their
// own namespace) must not make pid 1 the launcher: the process is the one
// the server names, and windows claiming pid 1 stay what they are.
TEST_F(X11Switching, ALauncherIsTheProcessTheServerNames)
{
    WindowSpec betaSpec = spec("beta", "Beta");
    betaSpec.pid = 1;
    const Window beta = window(betaSpec);
    AppConfig config = baseConfig();
    config.rules.insert(QString::fromLatin1(kLauncherOverlayBundleID), QStringLiteral("xkb:de"));
    ASSERT_TRUE(startOrvane(config));
    front(beta);
    ASSERT_TRUE(waitForGroup(kRU)) << qPrintable(log());

    WindowSpec rofiSpec = spec("rofi", "Rofi");
    rofiSpec.pid = 1;
    OwnWindow rofi = ownWindow(rofiSpec);
    EXPECT_TRUE(waitForLine(QStringLiteral("spotlight shown target=xkb:de"))) << qPrintable(log());
    EXPECT_EQ(countLines(QStringLiteral("launcher Rofi (pid %1)").arg(rofi.pid)), 1) << qPrintable(log());
    EXPECT_EQ(countLines(QStringLiteral("(pid 1)")), 0) << qPrintable(log());
    closeOwnWindow(rofi);
    EXPECT_TRUE(waitForLine(QStringLiteral("spotlight hidden restore=Beta"))) << qPrintable(log());
    EXPECT_TRUE(waitForGroup(kRU));
    // Beta's window, claiming pid 1 and still on screen, is not the overlay.
    EXPECT_FALSE(spinUntil([&] { return countLines(QStringLiteral("spotlight shown")) > 1; }, 1000)) << qPrintable(log());
    EXPECT_EQ(m_client->group(), kRU);
}

// Two launchers running at once: the window of either is the overlay, and
// the one that appears second counts at once, not when a cached choice of
// the first runs out.
TEST_F(X11Switching, EveryRunningLauncherIsFollowed)
{
    const Window beta = window(spec("beta", "Beta"));
    AppConfig config = baseConfig();
    config.rules.insert(QString::fromLatin1(kLauncherOverlayBundleID), QStringLiteral("xkb:de"));
    ASSERT_TRUE(startOrvane(config));
    front(beta);
    ASSERT_TRUE(waitForGroup(kRU)) << qPrintable(log());

    OwnWindow rofi = ownWindow(spec("rofi", "Rofi"));
    ASSERT_TRUE(waitForLine(QStringLiteral("spotlight shown target=xkb:de"))) << qPrintable(log());
    setOpacity(rofi.id, 0);
    ASSERT_TRUE(waitForLine(QStringLiteral("spotlight hidden restore=Beta"))) << qPrintable(log());

    OwnWindow ulauncher = ownWindow(spec("ulauncher", "Ulauncher"));
    EXPECT_TRUE(spinUntil([&] { return countLines(QStringLiteral("spotlight shown")) == 2; }, 2000)) << qPrintable(log());
    EXPECT_TRUE(waitForGroup(kDE));
    setOpacity(ulauncher.id, 0);
    EXPECT_TRUE(spinUntil([&] { return countLines(QStringLiteral("spotlight hidden")) == 2; })) << qPrintable(log());
    // The first one is still followed.
    setOpacity(rofi.id, 0xffffffffu);
    EXPECT_TRUE(spinUntil([&] { return countLines(QStringLiteral("spotlight shown")) == 3; }, 2000)) << qPrintable(log());
}

TEST_F(X11Switching, ServerThatDiesMidSessionIsALossNotACrash)
{
    const Window beta = window(spec("beta", "Beta"));
    ASSERT_TRUE(startOrvane());
    front(beta);
    ASSERT_TRUE(waitForGroup(kRU)) << qPrintable(log());
    const SourceRef german = m_run->delegate().catalog().find(QStringLiteral("xkb:de")).value().ref;
    ASSERT_TRUE(m_desktop->killServer());
    // Orvane has not read the loss yet: each call meets the closed
    // connection itself and must fail as a call.
    Platform platform = m_run->backends().platform();
    EXPECT_FALSE(platform.workspace.frontmostApplication().has_value());
    EXPECT_FALSE(platform.workspace.canObserveFrontApplication());
    EXPECT_FALSE(platform.windows.onScreenWindows().has_value());
    EXPECT_NE(platform.sources.select(german), 0);
    EXPECT_FALSE(platform.sources.enabledSources().has_value());
}

TEST_F(X11Switching, WithoutItsWindowManagerTheFrontCannotBeFollowed)
{
    ASSERT_TRUE(startOrvane());
    Workspace& workspace = m_run->backends().platform().workspace;
    EXPECT_TRUE(workspace.canObserveFrontApplication());
    EXPECT_TRUE(OSCompatibility::environment(m_run->backends().platform()).frontApplicationObservable);
    // The root still names openbox's check window after it is gone.
    ASSERT_EQ(::kill(static_cast<pid_t>(m_desktop->windowManagerPID()), SIGTERM), 0);
    EXPECT_TRUE(spinUntil([&] { return !workspace.canObserveFrontApplication(); }));
    EXPECT_FALSE(OSCompatibility::environment(m_run->backends().platform()).frontApplicationObservable);
}

TEST_F(X11Switching, CopiedDiagnosticsCanBePastedElsewhere)
{
    ASSERT_TRUE(startOrvane());
    m_run->delegate().copyDiagnostics();
    const QString report = m_run->delegate().diagnosticsText();
    ASSERT_TRUE(report.contains(QChar(0x00B7))); // a character beyond ASCII
    // The system the report names is this machine's, from os-release.
    EXPECT_EQ(report.split(QLatin1Char('\n')).value(1), QStringLiteral("OS: ") + linuxOperatingSystem().version);
    X11TestClient reader(m_desktop->display());
    auto paste = [&](const QByteArray& target) {
        reader.requestSelection("CLIPBOARD", target);
        std::optional<std::optional<RawProperty>> answer;
        EXPECT_TRUE(spinUntil([&] { return (answer = reader.pastedSelection()).has_value(); })) << target.constData();
        return answer.value_or(std::nullopt);
    };
    struct Case {
        QByteArray target, type, value;
    };
    const Case cases[] = {
        {"UTF8_STRING", "UTF8_STRING", report.toUtf8()},
        {"TEXT", "UTF8_STRING", report.toUtf8()},
        {"STRING", "STRING", report.toLatin1()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.constData());
        const std::optional<RawProperty> pasted = paste(c.target);
        ASSERT_TRUE(pasted.has_value());
        EXPECT_EQ(pasted->type, c.type);
        EXPECT_EQ(pasted->value, c.value);
    }
    const std::optional<RawProperty> targets = paste("TARGETS");
    ASSERT_TRUE(targets.has_value());
    EXPECT_EQ(targets->type, QByteArray("ATOM"));
    const xcb_atom_t utf8 = reader.atom("UTF8_STRING");
    EXPECT_TRUE(targets->value.contains(QByteArray(reinterpret_cast<const char*>(&utf8), 4)));
    // Text is all it holds.
    EXPECT_FALSE(paste("image/png").has_value());
}

// A client floods the display with windows that are made, brought to the
// front and destroyed at once, with no window manager in the way (a stand-in
// only names itself). What Orvane must not do is read the front window once
// per notice, each read two round trips while more notices pile up, and say
// of the same vanished window thousands of times that it closed.
class X11WithoutWindowManager : public X11Switching {
protected:
    bool withWindowManager() const override { return false; }
    void SetUp() override
    {
        X11Switching::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(m_client->actAsWindowManager());
        }
    }
};

TEST_F(X11WithoutWindowManager, AStormOfWindowsIsOneFrontChangePerDrain)
{
    const Window alpha = m_client->createUnmanagedWindow(alphaSpec());
    const Window beta = m_client->createUnmanagedWindow(spec("beta", "Beta"));
    m_client->setFront(alpha);
    m_client->sync();
    ASSERT_TRUE(startOrvane());
    x11::X11Workspace* workspace = m_run->backends().x11Workspace();
    ASSERT_NE(workspace, nullptr);

    constexpr int kWindows = 3000;
    const std::uint64_t readsBefore = workspace->frontReads();
    // Orvane's loop does not run meanwhile: every notice is queued for it.
    const Window last = m_client->storm(kWindows);
    m_client->sync();
    ASSERT_TRUE(waitForLine(QStringLiteral("the front window 0x%1 closed before it could be read").arg(last, 0, 16)))
        << qPrintable(log());
    // A second storm, taken after the first: its window is only counted.
    const std::uint64_t readsAfterFirst = workspace->frontReads();
    m_client->storm(kWindows);
    m_client->sync();
    ASSERT_TRUE(spinUntil([&] { return workspace->frontReads() > readsAfterFirst; }));
    // Beta in front afterwards is taken as ever, once the storms' notices
    // are all worked off, and closes the count.
    m_client->setFront(beta);
    m_client->sync();
    EXPECT_TRUE(waitForGroup(kRU)) << qPrintable(log());
    EXPECT_EQ(countLines(QStringLiteral("closed before it could be read")), 1) << "once, for the window the storm ended on";
    EXPECT_EQ(countLines(QStringLiteral("x11: 1 further front window(s) closed before they could be read")), 1)
        << qPrintable(log());
    EXPECT_LT(workspace->frontReads() - readsBefore, std::uint64_t{2 * kWindows / 10})
        << "one read per drain, not one per notice";
    EXPECT_TRUE(workspace->canObserveFrontApplication());
}

class X11KeymapChange : public X11Switching {
protected:
    QString layouts() const override { return QStringLiteral("us,ru"); }
};

TEST_F(X11KeymapChange, NewLayoutsAreFoundAfterTheKeymapChanges)
{
    const Window gamma = window(spec("gamma-win", "Gamma-win"));
    const Window beta = window(spec("beta", "Beta"));
    ASSERT_TRUE(startOrvane());
    front(gamma);
    // Its rule names a layout that is not there yet: nothing to switch to.
    ASSERT_TRUE(waitForLine(QStringLiteral("activate Gamma Editor [org.example.Gamma]"))) << qPrintable(log());
    EXPECT_EQ(countLines(QStringLiteral("switch Gamma")), 0);
    ASSERT_TRUE(m_desktop->run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us,ru,de")}));
    EXPECT_TRUE(spinUntil([&] { return m_run->delegate().catalog().find(QStringLiteral("xkb:de")).has_value(); }))
        << qPrintable(log());
    front(beta);
    EXPECT_TRUE(waitForGroup(kRU));
    front(gamma);
    EXPECT_TRUE(waitForGroup(kDE)) << qPrintable(log());
}

TEST_F(X11KeymapChange, SourcesDescribeTheKeymap)
{
    ASSERT_TRUE(startOrvane());
    struct Expected {
        QString id, name;
        QStringList languages;
        bool ascii;
    };
    auto check = [&](const QList<Expected>& expected) {
        const QList<SourceInfo> sources = m_run->delegate().catalog().sources();
        ASSERT_EQ(sources.size(), expected.size());
        for (const Expected& e : expected) {
            const std::optional<SourceInfo> found = m_run->delegate().catalog().find(e.id);
            ASSERT_TRUE(found.has_value()) << qPrintable(e.id);
            EXPECT_EQ(found->name, e.name);
            EXPECT_EQ(found->languages, e.languages);
            EXPECT_EQ(found->isASCIICapable, e.ascii) << qPrintable(e.id);
            const std::optional<QString> type = stringProperty(found->ref, SourceProperty::Type);
            ASSERT_TRUE(type.has_value());
            EXPECT_TRUE(type->startsWith(QLatin1String(kKeyboardSourceTypePrefix)));
        }
    };
    check({{QStringLiteral("xkb:us"), QStringLiteral("English (US)"), {QStringLiteral("en")}, true},
           {QStringLiteral("xkb:ru"), QStringLiteral("Russian"), {QStringLiteral("ru")}, false}});
    // A variant without languages of its own speaks its layout's; Dvorak
    // still types every Latin letter.
    ASSERT_TRUE(m_desktop->run(QStringLiteral("setxkbmap"),
                               {QStringLiteral("-layout"), QStringLiteral("us,de,gr"), QStringLiteral("-variant"),
                                QStringLiteral("dvorak,nodeadkeys,")}));
    ASSERT_TRUE(spinUntil([&] { return m_run->delegate().catalog().sources().size() == 3; })) << qPrintable(log());
    check({{QStringLiteral("xkb:us(dvorak)"), QStringLiteral("English (Dvorak)"), {QStringLiteral("en")}, true},
           {QStringLiteral("xkb:de(nodeadkeys)"), QStringLiteral("German (no dead keys)"), {QStringLiteral("de")}, true},
           {QStringLiteral("xkb:gr"), QStringLiteral("Greek"), {QStringLiteral("el")}, false}});
}

} // namespace
} // namespace orvane::testing
