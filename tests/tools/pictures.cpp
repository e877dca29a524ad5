// orvane-pictures: draws every window of Orvane on a simulated desktop, in
// light and dark and in each interface language, and saves them as PNG
// files, for scripts/run --demo, the README and a look before a change is
// called done.
//
//   orvane-pictures FOLDER [LANGUAGE...]
//
// LANGUAGE is "en", "zh_Hans", "zh_Hant", "ja" or "ko"; all of them when
// none is named. English pictures are named WINDOW-SCHEME.png, the others
// WINDOW-LANGUAGE-SCHEME.png. Runs on any Qt platform;
// QT_QPA_PLATFORM=offscreen needs no display. Prints the path of every
// picture it wrote.

#include "App/AppDelegate.h"
#include "App/DesktopShell.h"
#include "Platform/Sim/SimPlatform.h"
#include "Support/SimSources.h"
#include "UI/Texts.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

using namespace orvane;

namespace {

const QString CHAT = QStringLiteral("org.example.Chat");
const QString TERMINAL = QStringLiteral("org.gnome.Terminal");

void settle(int rounds = 8)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool save(const QImage& image, const QString& path)
{
    if (image.isNull() || !image.save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool grab(QQuickWindow* window, const QString& path)
{
    if (!window)
        return false;
    settle();
    return save(window->grabWindow(), path);
}

QQuickWindow* windowNamed(const QString& name)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

// The three states of the status icon on a panel of either colour, large
// enough to look at.
QImage iconStrip(bool dark)
{
    QImage strip(3 * 72, 72, QImage::Format_ARGB32_Premultiplied);
    strip.fill(dark ? QColor(30, 30, 34) : QColor(236, 236, 240));
    QPainter painter(&strip);
    const StatusAppearance states[] = {
        {QStringLiteral("keyboard"), {}, {}, 1.0},
        {QStringLiteral("keyboard.badge.exclamationmark"), {}, {}, 1.0},
        {QStringLiteral("keyboard.badge.ellipsis"), {}, {}, 0.45},
    };
    for (int i = 0; i < 3; ++i)
        painter.drawImage(i * 72 + 4, 4, StatusItem::image(states[i], dark, 64));
    return strip;
}

int draw(const QString& folder, const QString& language, bool dark)
{
    texts::install(language);
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QString suffix = language == QLatin1String("en") ? scheme : language + u'-' + scheme;
    QTemporaryDir config;
    sim::SimPlatform sim;
    sim.addSource(test::layout(test::US, QStringLiteral("English (US)")));
    sim.addSource(test::inputMethod(test::PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
    sim.addSource(test::layout(QStringLiteral("xkb:de"), QStringLiteral("German"), {QStringLiteral("de")}));
    sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    sim.setCurrentSource(test::US);
    sim.addRunningApp({QString::fromLatin1(kOwnBundleID), QStringLiteral("Orvane"), 100, {}, {}});
    sim.addRunningApp({CHAT, QStringLiteral("Chat"), 102, {}, {}});
    sim.addRunningApp({TERMINAL, QStringLiteral("Terminal"), 103, {}, {}});
    const std::pair<const char*, const char*> installed[] = {
        {"org.gnome.Terminal", "Terminal"}, {"org.telegram.desktop", "Telegram"}, {"wechat", "WeChat"},
        {"org.kde.kate", "Kate"},           {"thunderbird", "Thunderbird"},
    };
    for (const auto& [id, name] : installed)
        sim.addInstalledApp(QString::fromLatin1(id), QString::fromLatin1(name),
                            QStringLiteral("/usr/share/applications/%1.desktop").arg(QString::fromLatin1(id)));
    sim.installTextServices();

    AppConfig initial;
    initial.onboardingDone = true;
    initial.rules[CHAT] = roles::native;
    initial.rules[TERMINAL] = roles::english;
    // The rules page's other kinds of row: remember-last, a source that is
    // gone, an application left alone under a global default.
    initial.lastMode[TERMINAL] = true;
    initial.rules[QStringLiteral("org.kde.kate")] = QStringLiteral("xkb:fr");
    initial.rules[QStringLiteral("org.telegram.desktop")] = test::PINYIN;
    initial.excluded.append(QStringLiteral("thunderbird"));
    initial.globalDefault = roles::english;
    FixedAppearance appearance(dark ? ColorScheme::Dark : ColorScheme::Light);
    DesktopShell* shell = nullptr;
    AppDelegate::Options options;
    options.logPath = config.filePath(QStringLiteral("log.txt"));
    options.echo = nullptr;
    options.initialConfig = initial;
    options.version = QStringLiteral("0.1.0");
    options.makeScanQueue = [] { return std::make_unique<InlineWorkQueue>(); };
    options.makeInstalledAppsQueue = [] { return std::make_unique<InlineWorkQueue>(); };
    options.makeShell = [&](AppDelegate& delegate) {
        auto made = std::make_unique<DesktopShell>(delegate, appearance,
                                                   DesktopShell::Options{QStringLiteral("0.1.0"), false});
        shell = made.get();
        return made;
    };
    AppDelegate delegate(sim.platform(), std::move(options));
    delegate.applicationDidFinishLaunching({{QStringLiteral("orvane")}, {}});
    sim.bringToFront(102);
    sim.runDue();
    settle();

    int failures = 0;
    const auto file = [&](const QString& what) { return QStringLiteral("%1/%2-%3.png").arg(folder, what, suffix); };
    // The status icon has no text.
    if (language == QLatin1String("en"))
        failures += !save(iconStrip(dark), file(QStringLiteral("icon")));

    delegate.menuController().showPopover();
    failures += !grab(shell->popover(), file(QStringLiteral("popover")));
    delegate.menuController().applyMenuRule(CHAT, test::PINYIN);
    delegate.menuController().showPopover();
    failures += !grab(shell->popover(), file(QStringLiteral("popover-source")));
    if (shell->popover())
        shell->popover()->close();

    delegate.showBanner(qtTrId("banner.title"),
                        qtTrId("banner.sources_title") + QStringLiteral(": ") + qtTrId("banner.sources_detail")
                            + QLatin1Char('\n') + qtTrId("banner.no_tray_title") + QStringLiteral(": ")
                            + qtTrId("banner.no_tray_detail"));
    failures += !grab(shell->banner(), file(QStringLiteral("banner")));

    delegate.showSettings();
    settle();
    QQuickWindow* settings = windowNamed(QStringLiteral("settings"));
    // The rules list shows a moment after the window.
    for (int i = 0; i < 100 && settings && !settings->property("rulesReady").toBool(); ++i)
        settle(1);
    for (const char* page : {"general", "inputsRules", "advanced", "about"}) {
        if (settings)
            settings->setProperty("page", QString::fromLatin1(page));
        failures += !grab(settings, file(QStringLiteral("settings-%1").arg(QString::fromLatin1(page))));
    }
    if (settings) {
        settings->setProperty("page", QStringLiteral("inputsRules"));
        SettingsModel& model = delegate.settingsModel();
        model.setShowAddSheet(true);
        settle();
        sim.runDue(); // the scan's answer
        settle();
        model.toggleSelection(QStringLiteral("wechat"));
        failures += !grab(settings, file(QStringLiteral("settings-add")));
        model.setShowAddSheet(false);
    }

    delegate.showOnboarding();
    settle();
    QQuickWindow* onboarding = windowNamed(QStringLiteral("onboarding"));
    failures += !grab(onboarding, file(QStringLiteral("onboarding")));
    // The pickers of the proposals, the widest the window gets.
    if (onboarding)
        onboarding->setProperty("editing", true);
    failures += !grab(onboarding, file(QStringLiteral("onboarding-editing")));
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform says what it cannot do (raise a window, ...)
    // at every window; none of it matters for a picture.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
    });
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: orvane-pictures FOLDER [LANGUAGE...]\n", stderr);
        return 2;
    }
    QStringList languages;
    for (int i = 2; i < argc; ++i) {
        const QString language = QString::fromLocal8Bit(argv[i]);
        if (!texts::languages().contains(language)) {
            std::fprintf(stderr, "orvane-pictures: no language %s (%s)\n", argv[i],
                         qPrintable(texts::languages().join(QLatin1String(", "))));
            return 2;
        }
        languages.append(language);
    }
    if (languages.isEmpty())
        languages = texts::languages();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "orvane-pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const QString& language : languages)
        failures += draw(folder, language, false) + draw(folder, language, true);
    if (failures)
        std::fprintf(stderr, "orvane-pictures: %d pictures could not be drawn\n", failures);
    return failures ? 1 : 0;
}
