/*
 * Plays a text script against a simulated desktop and collects what Orvane logs. The runner cuts
 * the text into lines and words and hands each command to a player, which owns the simulated
 * platform and the application delegate. Set-up commands describe the world; the first event
 * writes the configuration files and starts the delegate, and each event then makes its change and
 * runs the work that has come due. Time is a virtual clock that the script moves. A mistake in the
 * script throws one error type, which the runner turns into a message with file and line.
 */
#include "App/ScenarioRunner.h"

#include "App/AppDelegate.h"
#include "App/ScenarioUI.h"
#include "Platform/Sim/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <utility>

namespace orvane {

namespace {

using sim::PortBehaviour;
using sim::SelectionBehaviour;
using sim::SimPlatform;
using sim::SimSource;

// A type of its own, so that the runner catches mistakes in the script and lets other exceptions
// pass.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn so that functions with a result, such as parseOnOff, can end in a call to it
// without a return statement.
[[noreturn]] void fail(const QString& message)
{
    throw ScenarioError(message.toStdString());
}

// Splits a line into words; double quotes group words and are removed, a
// backslash inside quotes escapes the next character.
QStringList tokenize(const QString& line)
{
    QStringList out;
    QString word;
    // Tells an empty word from no word: the line config default "" has to give three words, the
    // last of them empty, which the text in `word` alone could not show.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Takes the next character as it is, so "a\"b" gives a"b and the quote does not end
            // the group.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                word += line[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        // A # starts a comment only where a word could begin: a#b stays one word, and a # inside
        // quotes was already handled above.
        if (c == QLatin1Char('#') && !inWord)
            break;
        if (c.isSpace()) {
            if (inWord)
                out.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quote is looked at, so that an opening quote alone begins a word. A quote
        // may also open inside a word: name="Two Words" becomes the single word name=Two Words.
        inWord = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        else
            word += c;
    }
    // Quotes cannot run on to the next line, since each line is split by itself.
    if (quoted)
        fail(QStringLiteral("unterminated quote"));
    if (inWord)
        out.append(word);
    return out;
}

// The words are matched exactly, so On or 1 is an error and does not quietly count as off.
bool parseOnOff(const QString& word)
{
    if (word == QLatin1String("on") || word == QLatin1String("yes") || word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("off") || word == QLatin1String("no") || word == QLatin1String("false"))
        return false;
    fail(QStringLiteral("expected on or off, got \"%1\"").arg(word));
}

// Accepts negative values, unlike parseSeconds. Both read the decimal point the same way in every
// locale.
double parseNumber(const QString& word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("expected a number, got \"%1\"").arg(word));
    return value;
}

// Zero is allowed, below zero is not: the script's clock does not run backwards.
double parseSeconds(const QString& word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || value < 0)
        fail(QStringLiteral("expected seconds, got \"%1\"").arg(word));
    return value;
}

// A value out of range fails like any other bad word: 3000000000 is refused, not wrapped to a
// negative number.
std::int32_t parseInt32(const QString& word)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok)
        fail(QStringLiteral("expected a whole number, got \"%1\"").arg(word));
    return value;
}

// An unknown name gives nothing, so that the caller can fail with a message that fits its own
// option.
std::optional<SourceProperty> propertyNamed(const QString& name)
{
    static const QHash<QString, SourceProperty> names{
        {QStringLiteral("id"), SourceProperty::ID},
        {QStringLiteral("name"), SourceProperty::LocalizedName},
        {QStringLiteral("type"), SourceProperty::Type},
        {QStringLiteral("category"), SourceProperty::Category},
        {QStringLiteral("selectable"), SourceProperty::IsSelectCapable},
        {QStringLiteral("enabled"), SourceProperty::IsEnabled},
        {QStringLiteral("ascii"), SourceProperty::IsASCIICapable},
        {QStringLiteral("languages"), SourceProperty::Languages},
    };
    const auto it = names.constFind(name);
    if (it == names.constEnd())
        return std::nullopt;
    return *it;
}

// Splits "key=value"; a bare word has an empty value and no '='.
std::pair<QString, std::optional<QString>> option(const QString& word)
{
    // Only the first '=' splits, so name=a=b gives the key name and the value a=b.
    const qsizetype eq = word.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {word, std::nullopt};
    return {word.left(eq), word.mid(eq + 1)};
}

// Only a missing value fails. With name= the value is present and empty, and it passes.
QString required(const std::optional<QString>& value, const QString& key)
{
    if (!value)
        fail(QStringLiteral("option %1 needs a value (%1=...)").arg(key));
    return *value;
}

// A window the simulated display "shows": each step is a log line.
class ScenarioWindow final : public ShellWindow {
public:
    ScenarioWindow(Logger& logger, QString what) : m_logger(logger), m_what(std::move(what)) {}
    void show() override { m_logger.log(QStringLiteral("show ") + m_what); }
    void close() override { m_logger.log(QStringLiteral("close ") + m_what); }

private:
    // Borrowed from the delegate that asked for the window, so it must outlive the window.
    Logger& m_logger;
    QString m_what;
};

// Declared ahead because the shell and the banner refer to each other; makeBanner can only be
// defined once the banner's class is complete.
class ScenarioBanner;

// The shell of a simulated desktop with a display: windows open (as log
// lines) and the banner's buttons can be pressed by the scenario.
class ScenarioShell final : public Shell {
public:
    explicit ScenarioShell(Logger& logger) : m_logger(logger) {}
    // Nothing is drawn here, so the status item leaves no line in the output.
    void setupStatusItem() override {}
    void refresh() override {}
    std::unique_ptr<ShellWindow> makeOnboardingWindow() override
    {
        return std::make_unique<ScenarioWindow>(m_logger, QStringLiteral("onboarding window"));
    }
    std::unique_ptr<ShellWindow> makeSettingsWindow() override
    {
        return std::make_unique<ScenarioWindow>(m_logger, QStringLiteral("settings window"));
    }
    std::unique_ptr<ShellWindow> makeBanner(const QString& title, const QString& detail,
                                            std::function<void()> onDiagnostics) override;

    // The banner on screen, if any.
    ScenarioBanner* openBanner() const { return m_openBanner; }
    // Called by the banner itself when it is shown, closed or destroyed. The shell does not own
    // the banner, so the pointer stays valid only because the banner takes it back.
    void setOpenBanner(ScenarioBanner* banner) { m_openBanner = banner; }

private:
    Logger& m_logger;
    ScenarioBanner* m_openBanner = nullptr;
};

// Counts as open from show() until it is closed or another banner is shown. The shell must outlive
// it, since even the destructor calls the shell.
class ScenarioBanner final : public ShellWindow {
public:
    ScenarioBanner(ScenarioShell& shell, Logger& logger, QString title, QString detail,
                   std::function<void()> onDiagnostics)
        : m_shell(shell)
        , m_logger(logger)
        , m_title(std::move(title))
        , m_detail(std::move(detail))
        , m_onDiagnostics(std::move(onDiagnostics))
    {
    }
    ~ScenarioBanner() override
    {
        // Without this the shell would keep a pointer to a destroyed banner. The comparison
        // matters when a newer banner is already shown: destroying the old one must not make the
        // shell forget the new one.
        if (m_shell.openBanner() == this)
            m_shell.setOpenBanner(nullptr);
    }
    void show() override
    {
        // Shares the headless shell's wording, so a banner reads the same in both kinds of run.
        HeadlessShell::logBanner(m_logger, m_title, m_detail);
        m_shell.setOpenBanner(this);
    }
    void close() override
    {
        // A banner that was never shown, was closed before or has been replaced logs nothing, so
        // there is at most one "close banner" line for each show.
        if (m_shell.openBanner() != this)
            return;
        m_logger.log(QStringLiteral("close banner"));
        m_shell.setOpenBanner(nullptr);
    }
    // The diagnostics button: closes the banner, then calls back.
    void pressDiagnostics()
    {
        // Closes first, so that the callback finds no open banner and one it might show itself is
        // not closed afterwards.
        close();
        if (m_onDiagnostics)
            m_onDiagnostics();
    }

private:
    ScenarioShell& m_shell;
    Logger& m_logger;
    QString m_title;
    QString m_detail;
    std::function<void()> m_onDiagnostics;
};

std::unique_ptr<ShellWindow> ScenarioShell::makeBanner(const QString& title, const QString& detail,
                                                       std::function<void()> onDiagnostics)
{
    return std::make_unique<ScenarioBanner>(*this, m_logger, title, detail, std::move(onDiagnostics));
}

// Has two phases, told apart by whether m_delegate exists: before, commands prepare the simulated
// desktop and the configuration; after, they act on a running Orvane. A restart replaces the
// delegate only, while the simulated platform, its clock and the files in the folder carry on.
class Player {
public:
    // `folder` stands in for the support folder; it is written as
    // ~/.config/Orvane in the output, so that logs read the same on every run.
    Player(QString folder, QString base, std::FILE* echo)
        : m_folder(std::move(folder))
        , m_base(std::move(base))
        , m_echo(echo)
    {
        m_sim.installTextServices();
    }

    // What the run printed so far, with the folder already replaced. The runner reads it after a
    // failure too.
    QStringList lines;

    // `body` holds the lines of a "<<TAG" block, when the line ends in one.
    void execute(const QStringList& words, const std::optional<QString>& body = std::nullopt)
    {
        const QString& command = words.first();
        const QStringList args = words.mid(1);
        // The branches differ in when a command is allowed: setupOnly refuses it after the start,
        // event starts Orvane if needed, and setupOrEvent takes it either way. Commands that use
        // none of them can come at any time and start nothing. A command without a branch reaches
        // the failure at the end.
        if (command == QLatin1String("language")) {
            setupOnly(command);
            m_sim.setPreferredLanguages(args);
            return;
        }
        if (command == QLatin1String("source"))
            return source(args);
        if (command == QLatin1String("current"))
            return current(args);
        if (command == QLatin1String("app"))
            return app(args);
        if (command == QLatin1String("installed"))
            return installed(args);
        if (command == QLatin1String("own"))
            return own(args);
        if (command == QLatin1String("config"))
            return config(args);
        if (command == QLatin1String("document") || command == QLatin1String("backup"))
            return document(command, args, body);
        if (command == QLatin1String("presets"))
            return presets(args, body);
        if (command == QLatin1String("restart")) {
            if (!m_delegate)
                fail(QStringLiteral("\"restart\" needs a running Orvane"));
            // The old delegate has to go before the new one is made, or two would use the same
            // files and desktop. Its shell goes with it, so the borrowed pointer is cleared as
            // well.
            m_delegate.reset();
            m_shell = nullptr;
            ensureStarted(args);
            m_sim.runDue();
            return;
        }
        // Being events, these first start Orvane if it is not running. The given files are
        // therefore written before one is damaged, and the start does not write over the damage.
        if (command == QLatin1String("corrupt") || command == QLatin1String("remove"))
            return event([&] { damage(command, single(args, command + QStringLiteral(" primary|backup"))); });
        if (command == QLatin1String("edit"))
            return event([&] { edit(args); });
        // This command and the next two only change how the simulation will answer. They neither
        // start Orvane nor run due work, so they can stand before the event they are meant for.
        if (command == QLatin1String("next-selection"))
            return nextSelection(args);
        if (command == QLatin1String("next-port"))
            return nextPort(args);
        if (command == QLatin1String("port"))
            return port(args);
        if (command == QLatin1String("secure")) {
            // Parsed before the change is made, so a misspelt word fails without starting Orvane.
            // The two commands below do the same.
            const bool on = parseOnOff(single(args, QStringLiteral("secure on|off")));
            return setupOrEvent([&] { m_sim.setSecureInput(on); });
        }
        if (command == QLatin1String("window-manager")) {
            const bool on = parseOnOff(single(args, QStringLiteral("window-manager on|off")));
            return setupOrEvent([&] { m_sim.setFrontApplicationObservable(on); });
        }
        if (command == QLatin1String("input-framework")) {
            const bool on = parseOnOff(single(args, QStringLiteral("input-framework on|off")));
            return setupOrEvent([&] { m_sim.setInputFrameworkReachable(on); });
        }
        if (command == QLatin1String("never-learned")) {
            m_sim.setNeverLearnedApplications(args);
            return;
        }
        if (command == QLatin1String("env"))
            return env(args);
        if (command == QLatin1String("version"))
            return version(args);
        if (command == QLatin1String("os"))
            return os(args);
        if (command == QLatin1String("start")) {
            // An earlier event has already started Orvane without arguments, and the arguments
            // given here would then be ignored, so this is an error.
            if (m_delegate)
                fail(QStringLiteral("\"start\" comes once, before any other event"));
            ensureStarted(args);
            // Starting only launches the delegate; this runs the work the launch left due at the
            // current time.
            m_sim.runDue();
            return;
        }
        if (command == QLatin1String("launcher"))
            return event([&] { launcher(args); });
        if (command == QLatin1String("copy-diagnostics")) {
            expectCount(args, 0, QStringLiteral("copy-diagnostics"));
            return event([&] {
                m_delegate->copyDiagnostics();
                print(m_sim.clipboardText());
            });
        }
        if (command == QLatin1String("banner"))
            return event([&] { banner(single(args, QStringLiteral("banner diagnostics|close"))); });
        if (command == QLatin1String("activate"))
            return event([&] { m_sim.bringToFront(pidOf(single(args, QStringLiteral("activate BUNDLE")))); });
        if (command == QLatin1String("front"))
            return event([&] { front(single(args, QStringLiteral("front BUNDLE|none"))); });
        if (command == QLatin1String("focus"))
            return event([&] { m_sim.setKeyFocus(pidOrNone(single(args, QStringLiteral("focus BUNDLE|none")))); });
        if (command == QLatin1String("select"))
            return event([&] { userSelects(single(args, QStringLiteral("select SOURCE"))); });
        if (command == QLatin1String("wait"))
            return event([&] { m_sim.advance(parseSeconds(single(args, QStringLiteral("wait SECONDS")))); });
        if (command == QLatin1String("at"))
            return event([&] { advanceTo(parseSeconds(single(args, QStringLiteral("at SECONDS")))); });
        // Asked before handles(), so a command known to both takes this path. No delegate is
        // passed, because there may be none yet.
        if (scenario_ui::handlesSetUp(command))
            return setupOrEvent([&] { check(scenario_ui::setUp(command, args, m_sim)); });
        // The error is checked before the shown lines are printed, so a failing command prints
        // none of them. Printing happens inside the event, ahead of the log lines of work that
        // comes due after it.
        if (scenario_ui::handles(command))
            return event([&] { check(scenario_ui::play(command, args, *m_delegate, m_sim, m_shown)); flushShown(); });
        fail(QStringLiteral("unknown command \"%1\"").arg(command));
    }

    void finish()
    {
        // A script of set-up lines alone still starts Orvane here, so its start is logged.
        ensureStarted();
        m_sim.runDue();
    }

private:
    static QString single(const QStringList& args, const QString& usage)
    {
        expectCount(args, 1, usage);
        return args[0];
    }

    static void expectCount(const QStringList& args, qsizetype count, const QString& usage)
    {
        if (args.size() != count)
            fail(QStringLiteral("usage: %1").arg(usage));
    }

    void setupOnly(const QString& command) const
    {
        // The delegate exists from the first event on, whether a start line or another event made
        // it.
        if (m_delegate)
            fail(QStringLiteral("\"%1\" belongs to the set-up, before the first event").arg(command));
    }

    // The scenario_ui functions return their error as text, because ScenarioError is local to this
    // file and they cannot throw it.
    static void check(const std::optional<QString>& error)
    {
        if (error)
            fail(*error);
    }

    // What "show" lines printed, in the output between the log lines.
    void flushShown()
    {
        // Empties the list before printing, so a line shown by one command is not printed again by
        // the next.
        for (const QString& line : std::exchange(m_shown, {}))
            output(line);
    }

    template <typename F>
    void event(F&& play)
    {
        // The start comes first, so `play` may use m_delegate without a test. Due work runs last,
        // so that what the change set off is logged before the next command is read.
        ensureStarted();
        play();
        m_sim.runDue();
    }

    // Before the first event a change is part of the set-up; after it, an
    // event of its own.
    template <typename F>
    void setupOrEvent(F&& play)
    {
        // Makes the change without starting Orvane, so that the start already finds it in place.
        if (!m_delegate)
            return play();
        event(std::forward<F>(play));
    }

    // Starts Orvane as `orvane ARGS...` would be, with the scenario's
    // environment; the first event starts it without arguments.
    void ensureStarted(const QStringList& args = {})
    {
        // Every event passes here, so all calls after the first do nothing until a restart drops
        // the delegate.
        if (m_delegate)
            return;
        AppDelegate::Options options;
        // Never the user's own log: without a folder of its own the scenario
        // logs to the output only.
        options.logPath = m_folder.isEmpty() ? QStringLiteral("/dev/null") : m_folder + QStringLiteral("/log.txt");
        options.echo = nullptr;
        // Must come before the delegate is made, because the files have to be there when it reads
        // its configuration.
        writeDocuments();
        // Handed over without a move, since a restart fills its options from the same members
        // again.
        options.presets = m_presets;
        options.version = m_version;
        options.build = m_build;
        if (!m_folder.isEmpty())
            options.configPath = m_folder + QStringLiteral("/config.json");
        // The simulated window list answers at once; scanning inline keeps
        // the poll on the virtual clock.
        options.makeScanQueue = [] { return std::make_unique<InlineWorkQueue>(); };
        options.makeInstalledAppsQueue = [] { return std::make_unique<InlineWorkQueue>(); };
        // With this flag the scenario's own shell is not made and m_shell stays null, so a banner
        // command then reports that none is open.
        const bool headless = args.contains(AppDelegate::kHeadlessFlag);
        options.makeShell = [this, headless](AppDelegate& delegate) -> std::unique_ptr<Shell> {
            if (headless)
                return std::make_unique<HeadlessShell>(delegate.logger());
            auto shell = std::make_unique<ScenarioShell>(delegate.logger());
            // The delegate receives the shell; this pointer only borrows it for the banner
            // commands.
            m_shell = shell.get();
            return shell;
        };
        m_delegate = std::make_unique<AppDelegate>(m_sim.platform(), std::move(options));
        // Set between construction and launch, so that the lines logged by the launch itself are
        // already in the output.
        m_delegate->logger().setObserver([this](const QString& line) { output(line); });
        // The program name goes in front of the arguments, as on a real command line.
        m_delegate->applicationDidFinishLaunching(
            LaunchContext{QStringList{QStringLiteral("orvane")} + args, m_environment});
    }

    void output(const QString& line)
    {
        QString shown = line;
        // The temporary folder has another name on every run. A path such as FOLDER/config.json is
        // shown as ~/.config/Orvane/config.json, so expected outputs can be compared as plain
        // text.
        if (!m_folder.isEmpty())
            shown.replace(m_folder, QStringLiteral("~/.config/Orvane"));
        lines.append(shown);
        if (m_echo) {
            const QByteArray bytes = shown.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_echo);
            // Flushed after each line, so the echo keeps pace with the run and is complete up to
            // the point where a run breaks off.
            std::fflush(m_echo);
        }
    }

    // Output that is not a log line (what the clipboard holds), marked "> ".
    void print(const QString& text)
    {
        // Each line gets its own mark. Empty lines are kept, so text that ends in a line break
        // adds a last line holding only the mark.
        for (const QString& line : text.split(QLatin1Char('\n')))
            output(QStringLiteral("> ") + line);
    }

    void env(const QStringList& args)
    {
        setupOnly(QStringLiteral("env"));
        if (args.isEmpty())
            fail(QStringLiteral("usage: env NAME[=VALUE]..."));
        for (const QString& word : args) {
            const auto [name, value] = option(word);
            // A name without a value is set to the empty string, not removed. The environment
            // starts out empty, so the launch sees only the variables the script names.
            m_environment.insert(name, value.value_or(QString()));
        }
    }

    void version(const QStringList& args)
    {
        setupOnly(QStringLiteral("version"));
        if (args.isEmpty() || args.size() > 2)
            fail(QStringLiteral("usage: version VERSION [build=BUILD]"));
        m_version = args[0];
        if (args.size() == 2) {
            const auto [key, value] = option(args[1]);
            if (key != QLatin1String("build"))
                fail(QStringLiteral("unknown version option \"%1\"").arg(args[1]));
            // Without the option the build stays unset, which differs from build= with an empty
            // text.
            m_build = required(value, key);
        }
    }

    void os(const QStringList& args)
    {
        setupOnly(QStringLiteral("os"));
        if (args.size() < 2 || args.size() > 3)
            fail(QStringLiteral("usage: os LABEL VERSION [major=N]"));
        // The major version stays empty unless it is given, and the compatibility check then skips
        // its version test. With major=27 that test compares 27 with the validated 26.
        OperatingSystem system{args[0], args[1], std::nullopt};
        if (args.size() == 3) {
            const auto [key, value] = option(args[2]);
            if (key != QLatin1String("major"))
                fail(QStringLiteral("unknown os option \"%1\"").arg(args[2]));
            system.majorVersion = parseInt32(required(value, key));
        }
        m_sim.setOperatingSystem(system);
    }

    // The launcher's window appears or goes; the poll sees it on its next tick.
    void launcher(const QStringList& args)
    {
        if (args.isEmpty())
            fail(QStringLiteral("usage: launcher show [alpha=A] | launcher hide"));
        if (args[0] == QLatin1String("hide") && args.size() == 1) {
            // The list is replaced as a whole, so hiding leaves no window at all.
            m_sim.setWindows(QList<WindowInfo>{});
            return;
        }
        if (args[0] != QLatin1String("show") || args.size() > 2)
            fail(QStringLiteral("usage: launcher show [alpha=A] | launcher hide"));
        // The window belongs to a process, so the launcher must first be declared as a running
        // application to have a pid.
        const auto app = m_sim.runningAppByBundle(kSpotlightBundleID);
        if (!app)
            fail(QStringLiteral("no running launcher (declare it with app %1)").arg(kSpotlightBundleID));
        QVariant alpha = 1.0;
        if (args.size() == 2) {
            const auto [key, value] = option(args[1]);
            if (key != QLatin1String("alpha"))
                fail(QStringLiteral("unknown launcher option \"%1\"").arg(args[1]));
            alpha = parseNumber(required(value, key));
        }
        // Always a list of one: a second show with another alpha changes the window and does not
        // add one.
        m_sim.setWindows(QList<WindowInfo>{WindowInfo{app->pid, alpha}});
    }

    void banner(const QString& button)
    {
        // The shell pointer is null in a headless run, and the banner pointer is null when nothing
        // is shown; both end in the same error.
        ScenarioBanner* open = m_shell ? m_shell->openBanner() : nullptr;
        if (!open)
            fail(QStringLiteral("no banner is open"));
        if (button == QLatin1String("diagnostics")) {
            open->pressDiagnostics();
            // Printed after the button's callback has run, so the output shows what the clipboard
            // holds then.
            print(m_sim.clipboardText());
        } else if (button == QLatin1String("close")) {
            open->close();
        } else {
            fail(QStringLiteral("usage: banner diagnostics|close"));
        }
    }

    // Scripts name applications by bundle id while the simulation works with pids. An undeclared
    // application is an error of the script.
    std::int32_t pidOf(const QString& bundleID) const
    {
        const auto app = m_sim.runningAppByBundle(bundleID);
        if (!app)
            fail(QStringLiteral("no running application \"%1\" (declare it with app)").arg(bundleID));
        return app->pid;
    }

    std::optional<std::int32_t> pidOrNone(const QString& bundleID) const
    {
        // The word none is reserved here and stands for no application.
        if (bundleID == QLatin1String("none"))
            return std::nullopt;
        return pidOf(bundleID);
    }

    void advanceTo(double seconds)
    {
        const double now = m_sim.clock().elapsed();
        if (seconds < now)
            fail(QStringLiteral("at %1 lies before the current time %2").arg(seconds).arg(now));
        // The script gives a point in time, but the clock takes a step: at 2.5 seconds, `at 4`
        // advances by 1.5, `at 2.5` by nothing, and `at 2` has failed above.
        m_sim.advance(seconds - now);
    }

    void front(const QString& bundleID)
    {
        if (bundleID == QLatin1String("none"))
            m_sim.setFrontmost(std::nullopt);
        else
            m_sim.setFrontmost(pidOf(bundleID));
    }

    void userSelects(const QString& id)
    {
        // Checked against the declared ids, so a misspelt id ends the run with an error instead of
        // acting on a source that does not exist.
        if (!m_sourceIDs.contains(id))
            fail(QStringLiteral("unknown source \"%1\"").arg(id));
        m_sim.userSelects(id);
    }

    void source(const QStringList& args)
    {
        setupOnly(QStringLiteral("source"));
        if (args.isEmpty())
            fail(QStringLiteral("usage: source ID [options]"));
        SimSource spec;
        spec.id = args[0];
        // The id serves as the name until a name= option replaces it.
        spec.name = args[0];
        for (const QString& word : args.mid(1)) {
            const auto [key, value] = option(word);
            if (key == QLatin1String("name")) {
                spec.name = required(value, key);
            } else if (key == QLatin1String("lang")) {
                spec.languages = required(value, key).split(QLatin1Char(','), Qt::SkipEmptyParts);
            } else if (key == QLatin1String("ascii") && !value) {
                spec.asciiCapable = true;
            } else if (key == QLatin1String("non-ascii") && !value) {
                spec.asciiCapable = false;
            } else if (key == QLatin1String("type")) {
                spec.type = required(value, key);
            } else if (key == QLatin1String("category")) {
                spec.category = required(value, key);
            } else if (key == QLatin1String("selectable")) {
                spec.selectCapable = parseOnOff(required(value, key));
            } else if (key == QLatin1String("enabled")) {
                spec.enabled = parseOnOff(required(value, key));
            } else if (key == QLatin1String("missing") || key == QLatin1String("wrongtype")) {
                // Takes a list: missing=name,languages overrides two properties, each with an
                // invalid QVariant that stands for a property the source does not answer.
                for (const QString& name : required(value, key).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const auto property = propertyNamed(name);
                    if (!property)
                        fail(QStringLiteral("unknown source property \"%1\"").arg(name));
                    // A number stands for a value of the wrong type for every property.
                    spec.overrides.insert(*property, key == QLatin1String("missing") ? QVariant() : QVariant(7));
                }
            } else {
                fail(QStringLiteral("unknown source option \"%1\"").arg(word));
            }
        }
        // Remembered for `current` and `select`, which accept declared sources only; a source line
        // therefore has to come before them.
        m_sourceIDs.append(spec.id);
        m_sim.addSource(spec);
    }

    void current(const QStringList& args)
    {
        setupOnly(QStringLiteral("current"));
        const QString id = single(args, QStringLiteral("current SOURCE|none"));
        if (id == QLatin1String("none")) {
            m_sim.setNoCurrentSource();
            return;
        }
        if (!m_sourceIDs.contains(id))
            fail(QStringLiteral("unknown source \"%1\"").arg(id));
        m_sim.setCurrentSource(id);
    }

    // Neither bound to the set-up nor an event, so an application can also be added while Orvane
    // runs, without due work being run for it.
    void app(const QStringList& args)
    {
        if (args.isEmpty())
            fail(QStringLiteral("usage: app BUNDLE [name=...] [pid=N] [policy=...] [noname]"));
        RunningApp app;
        app.bundleID = args[0];
        app.localizedName = args[0];
        // A number is used up even if pid= replaces it, so the later ones do not shift. If the
        // second of three applications has pid=500, the pids are 101, 500 and 103.
        app.pid = m_nextPid++;
        for (const QString& word : args.mid(1)) {
            const auto [key, value] = option(word);
            if (key == QLatin1String("name"))
                app.localizedName = required(value, key);
            else if (key == QLatin1String("noname") && !value)
                app.localizedName.reset();
            else if (key == QLatin1String("pid"))
                app.pid = parseInt32(required(value, key));
            else if (key == QLatin1String("policy"))
                app.activationPolicy = policy(required(value, key));
            else
                fail(QStringLiteral("unknown app option \"%1\"").arg(word));
        }
        m_sim.addRunningApp(app);
    }

    static ActivationPolicy policy(const QString& word)
    {
        if (word == QLatin1String("regular"))
            return ActivationPolicy::Regular;
        if (word == QLatin1String("accessory"))
            return ActivationPolicy::Accessory;
        if (word == QLatin1String("prohibited"))
            return ActivationPolicy::Prohibited;
        fail(QStringLiteral("unknown policy \"%1\"").arg(word));
    }

    void installed(const QStringList& args)
    {
        if (args.isEmpty())
            fail(QStringLiteral("usage: installed BUNDLE [name=...] [location=...]"));
        QString name = args[0];
        // Used unless location= is given: org.example.App is placed at
        // /usr/share/applications/org.example.App.desktop. It is only a text for the simulation;
        // no file is created.
        QString location = QStringLiteral("/usr/share/applications/%1.desktop").arg(args[0]);
        for (const QString& word : args.mid(1)) {
            const auto [key, value] = option(word);
            if (key == QLatin1String("name"))
                name = required(value, key);
            else if (key == QLatin1String("location"))
                location = required(value, key);
            else
                fail(QStringLiteral("unknown installed option \"%1\"").arg(word));
        }
        m_sim.addInstalledApp(args[0], name, location);
    }

    void own(const QStringList& args)
    {
        setupOnly(QStringLiteral("own"));
        const QString id = single(args, QStringLiteral("own BUNDLE|none"));
        // With none Orvane has no bundle id of its own.
        m_sim.setOwnBundleID(id == QLatin1String("none") ? std::nullopt : std::optional<QString>(id));
    }

    void config(const QStringList& args)
    {
        setupOnly(QStringLiteral("config"));
        if (args.isEmpty())
            fail(QStringLiteral("usage: config FIELD ..."));
        // The document command makes the opposite test, so the mix is refused in either order.
        // This early in the run m_primary can only come from a document line.
        if (m_primary)
            fail(QStringLiteral("a document and \"config\" lines do not mix"));
        // Recorded apart from the values: even a line that repeats a default means that a
        // configuration file exists, and the run is not a first run.
        m_configGiven = true;
        const QString& field = args[0];
        const QStringList rest = args.mid(1);
        // Counts the words after the field name, so "rule BUNDLE TARGET" needs two.
        const auto need = [&](qsizetype count, const char* usage) {
            if (rest.size() != count)
                fail(QStringLiteral("usage: config %1").arg(QLatin1String(usage)));
        };
        if (field == QLatin1String("enabled")) {
            need(1, "enabled on|off");
            m_config.enabled = parseOnOff(rest[0]);
        } else if (field == QLatin1String("learning")) {
            need(1, "learning on|off");
            m_config.learningEnabled = parseOnOff(rest[0]);
        } else if (field == QLatin1String("onboarding")) {
            need(1, "onboarding on|off");
            m_config.onboardingDone = parseOnOff(rest[0]);
        } else if (field == QLatin1String("role")) {
            need(2, "role ROLE SOURCE");
            m_config.sources.insert(rest[0], rest[1]);
        } else if (field == QLatin1String("rule")) {
            need(2, "rule BUNDLE TARGET");
            m_config.rules.insert(rest[0], rest[1]);
        } else if (field == QLatin1String("exclude")) {
            need(1, "exclude BUNDLE");
            // The exclusions are a list, so a repeated line would otherwise add a second entry.
            if (!m_config.excluded.contains(rest[0]))
                m_config.excluded.append(rest[0]);
        } else if (field == QLatin1String("default")) {
            need(1, "default TARGET (\"\" for none)");
            // Stored as written, so here the empty word "" means no default; the edit command uses
            // the word none for that.
            m_config.globalDefault = rest[0];
        } else if (field == QLatin1String("remember")) {
            need(1, "remember BUNDLE");
            m_config.lastMode.insert(rest[0], true);
        } else if (field == QLatin1String("last")) {
            need(2, "last BUNDLE SOURCE");
            m_config.lastSources.insert(rest[0], rest[1]);
        } else {
            fail(QStringLiteral("unknown config field \"%1\"").arg(field));
        }
    }

    // The configuration files the first start finds: the document given
    // whole, else one made of the "config" lines, else none (a first run).
    void writeDocuments()
    {
        // Written once for the whole scenario. A restart comes through here again and must find
        // the files as the previous run left them, not the first versions. Without a folder there
        // is nowhere to write.
        if (m_documentsWritten || m_folder.isEmpty())
            return;
        m_documentsWritten = true;
        if (!m_primary && m_configGiven)
            m_primary = m_config.encode();
        if (m_primary)
            writeFile(primaryPath(), *m_primary);
        // Written even if there is no primary file, so a script can start Orvane with a backup
        // alone.
        if (m_backup)
            writeFile(primaryPath() + QStringLiteral(".bak"), *m_backup);
    }

    QString primaryPath() const { return m_folder + QStringLiteral("/config.json"); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // Comparing the number of bytes catches a partial write, which would otherwise leave a
        // shortened file unnoticed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }

    QByteArray readGiven(const QString& name) const
    {
        // A relative name is looked up next to the scenario file and not in the current directory,
        // so a scenario runs the same from anywhere; an absolute path is used as it is.
        QFile file(QDir(m_base).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read \"%1\": %2").arg(name, file.errorString()));
        return file.readAll();
    }

    // "document <<TAG" or "document file=PATH" (and the same for backup).
    QByteArray given(const QString& command, const QStringList& args, const std::optional<QString>& body) const
    {
        // An empty block still counts as a block: the runner passes it as a single line break, not
        // as no body.
        if (body && args.isEmpty())
            return body->toUtf8();
        if (args.size() == 1 && option(args[0]).first == QLatin1String("file"))
            return readGiven(required(option(args[0]).second, QStringLiteral("file")));
        fail(QStringLiteral("usage: %1 <<TAG ... TAG | %1 file=PATH").arg(command));
    }

    void document(const QString& command, const QStringList& args, const std::optional<QString>& body)
    {
        setupOnly(command);
        const QByteArray bytes = given(command, args, body);
        // Only the primary document excludes "config" lines; a backup can go with either.
        if (command == QLatin1String("document")) {
            if (m_configGiven)
                fail(QStringLiteral("a document and \"config\" lines do not mix"));
            m_primary = bytes;
        } else {
            m_backup = bytes;
        }
    }

    void presets(const QStringList& args, const std::optional<QString>& body)
    {
        // The last presets line before the start wins, because each one replaces the whole store.
        setupOnly(QStringLiteral("presets"));
        if (args.size() == 1 && args[0] == QLatin1String("none")) {
            m_presets = PresetStore::empty();
            return;
        }
        if (args.size() == 1 && args[0] == QLatin1String("bundled")) {
            m_presets = PresetStore::bundled();
            return;
        }
        QString error;
        std::optional<PresetStore> decoded = PresetStore::decode(given(QStringLiteral("presets"), args, body), &error);
        if (!decoded)
            fail(QStringLiteral("presets do not decode: %1").arg(error));
        m_presets = std::move(*decoded);
    }

    void damage(const QString& command, const QString& which)
    {
        if (which != QLatin1String("primary") && which != QLatin1String("backup"))
            fail(QStringLiteral("usage: %1 primary|backup").arg(command));
        // The backup has the primary's path with .bak added, the same name writeDocuments uses.
        const QString path = which == QLatin1String("primary") ? primaryPath() : primaryPath() + QStringLiteral(".bak");
        if (command == QLatin1String("remove"))
            QFile::remove(path);
        else
            writeFile(path, "{ \"enabled\": tru");
    }

    static std::optional<QString> targetOrNone(const QString& word)
    {
        return word == QLatin1String("none") ? std::nullopt : std::optional<QString>(word);
    }

    // What the menu, the settings and onboarding change, one operation at a time.
    void edit(const QStringList& args)
    {
        if (args.isEmpty())
            fail(QStringLiteral("usage: edit OPERATION ..."));
        // Fetched anew for each edit, because a restart replaces the delegate and its store with
        // it.
        RuleStore& store = m_delegate->store();
        const QString& op = args[0];
        const QStringList rest = args.mid(1);
        const auto need = [&](qsizetype count, const char* usage) {
            if (rest.size() != count)
                fail(QStringLiteral("usage: edit %1").arg(QLatin1String(usage)));
        };
        // These go through the running store's setters, while the similar "config" fields only
        // fill the file that the first start reads.
        if (op == QLatin1String("enabled")) {
            need(1, "enabled on|off");
            store.setEnabled(parseOnOff(rest[0]));
        } else if (op == QLatin1String("learning")) {
            need(1, "learning on|off");
            store.setLearningEnabled(parseOnOff(rest[0]));
        } else if (op == QLatin1String("default")) {
            need(1, "default TARGET|none");
            store.setGlobalDefault(targetOrNone(rest[0]));
        } else if (op == QLatin1String("role")) {
            need(2, "role ROLE SOURCE|none");
            store.setRoleSource(rest[0], targetOrNone(rest[1]));
        } else if (op == QLatin1String("rule")) {
            need(2, "rule BUNDLE TARGET|none");
            // The word none becomes an empty optional, which a setter can tell from an empty text.
            store.setRule(rest[0], targetOrNone(rest[1]));
        } else if (op == QLatin1String("exclude")) {
            need(2, "exclude BUNDLE on|off");
            store.setExcluded(rest[0], parseOnOff(rest[1]));
        } else if (op == QLatin1String("remember")) {
            need(2, "remember BUNDLE on|off");
            store.setLastMode(rest[0], parseOnOff(rest[1]));
        } else if (op == QLatin1String("skip-onboarding")) {
            need(0, "skip-onboarding");
            store.markOnboardingDone();
        } else {
            fail(QStringLiteral("unknown edit \"%1\"").arg(op));
        }
    }

    void nextSelection(const QStringList& args)
    {
        // Each line queues one behaviour, and a line without options queues the default one. The
        // effect and the status are set independently; of several effects on a line the last one
        // wins.
        SelectionBehaviour behaviour;
        for (const QString& word : args) {
            const auto [key, value] = option(word);
            if (key == QLatin1String("ok") && !value) {
                behaviour.effect = SelectionBehaviour::Effect::TakesEffect;
            } else if (key == QLatin1String("never") && !value) {
                behaviour.effect = SelectionBehaviour::Effect::Never;
            } else if (key == QLatin1String("late")) {
                behaviour.effect = SelectionBehaviour::Effect::Late;
                // The time is part of the option, so late=0.5 sets both the effect and its delay,
                // and a bare late is an error.
                behaviour.delay = parseSeconds(required(value, key));
            } else if (key == QLatin1String("other")) {
                behaviour.effect = SelectionBehaviour::Effect::SelectsOther;
                behaviour.otherID = required(value, key);
            } else if (key == QLatin1String("status")) {
                behaviour.status = parseInt32(required(value, key));
            } else {
                fail(QStringLiteral("unknown next-selection option \"%1\"").arg(word));
            }
        }
        m_sim.pushSelectionBehaviour(behaviour);
    }

    void port(const QStringList& args)
    {
        if (args.size() != 2)
            fail(QStringLiteral("usage: port BUNDLE on|off"));
        // Addressed through the pid, so the application must have been declared before its port.
        m_sim.setPortPresent(pidOf(args[0]), parseOnOff(args[1]));
    }

    void nextPort(const QStringList& args)
    {
        PortBehaviour behaviour;
        std::int32_t times = 1;
        for (const QString& word : args) {
            const auto [key, value] = option(word);
            if (key == QLatin1String("accept") && !value) {
                behaviour.reply = PortBehaviour::Reply::Accept;
            } else if (key == QLatin1String("reject")) {
                behaviour.reply = PortBehaviour::Reply::Reject;
                behaviour.code = parseInt32(required(value, key));
            } else if (key == QLatin1String("malformed")) {
                behaviour.reply = PortBehaviour::Reply::Malformed;
                // The body is optional here; without a value the behaviour keeps its default body.
                if (value)
                    behaviour.body = value->toUtf8();
            } else if (key == QLatin1String("noreply") && !value) {
                behaviour.reply = PortBehaviour::Reply::None;
            } else if (key == QLatin1String("transport")) {
                behaviour.reply = PortBehaviour::Reply::TransportFailure;
                behaviour.code = parseInt32(required(value, key));
            } else if (key == QLatin1String("binary") && !value) {
                behaviour.binary = true;
            } else if (key == QLatin1String("delay")) {
                behaviour.delay = parseSeconds(required(value, key));
            } else if (key == QLatin1String("focus")) {
                // Needs a flag of its own because focus=none is a valid move: an empty focusTo
                // alone could not tell "move to nobody" from "do not move".
                behaviour.moveFocus = true;
                behaviour.focusTo = pidOrNone(required(value, key));
            } else if (key == QLatin1String("times")) {
                times = parseInt32(required(value, key));
                // Zero would queue nothing, and the line would then have no effect without anyone
                // noticing.
                if (times < 1)
                    fail(QStringLiteral("times must be 1 or more, got %1").arg(times));
            } else {
                fail(QStringLiteral("unknown next-port option \"%1\"").arg(word));
            }
        }
        // times=3 queues three equal behaviours. The count applies to the whole line, wherever the
        // option stands in it.
        for (std::int32_t i = 0; i < times; ++i)
            m_sim.pushPortBehaviour(behaviour);
    }

    SimPlatform m_sim;
    AppConfig m_config;
    bool m_configGiven = false;
    // Optional, so that an empty document that was given differs from none at all, which means a
    // first run. The backup below follows the same rule.
    std::optional<QByteArray> m_primary;
    std::optional<QByteArray> m_backup;
    bool m_documentsWritten = false;
    // Scenarios name their presets; by default there are none, so that a
    // change of the shipped presets changes no expected log.
    PresetStore m_presets;
    QStringList m_sourceIDs;
    // Given to applications in the order they are declared, which keeps the pids in the log equal
    // from run to run.
    std::int32_t m_nextPid = 101;
    // Empty when no temporary folder could be made; the scenario then runs without files of its
    // own.
    QString m_folder;
    QString m_base;
    // Borrowed from the caller and never closed here; null means no echo.
    std::FILE* m_echo;
    QProcessEnvironment m_environment;
    std::optional<QString> m_version;
    std::optional<QString> m_build;
    ScenarioShell* m_shell = nullptr;
    // Must stay below m_sim, whose platform it uses, and below the members that output() reads.
    // Members are destroyed from the last to the first, so those are still there if the delegate
    // logs while it goes down.
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_shown;
};

} // namespace

ScenarioRunner::Result ScenarioRunner::run(const QString& text, const QString& fileName, std::FILE* echo)
{
    Result result;
    // Declared before the player, so it is destroyed after it: the delegate is gone before the
    // folder with its files is removed.
    QTemporaryDir folder;
    Player player(folder.isValid() ? folder.path() : QString(), QFileInfo(fileName).absolutePath(), echo);
    const QStringList sourceLines = text.split(QLatin1Char('\n'));
    qsizetype lineNumber = 0;
    try {
        for (qsizetype i = 0; i < sourceLines.size(); ++i) {
            // Counted from 1, as editors do. For a command with a block it stays at the opening
            // line, which is then the line an error names.
            lineNumber = i + 1;
            QStringList words = tokenize(sourceLines[i]);
            if (words.isEmpty())
                continue;
            // "COMMAND ... <<TAG" takes the lines up to one that is TAG.
            std::optional<QString> body;
            // The size test leaves a bare << as an ordinary word, since it names no tag.
            if (words.last().startsWith(QLatin1String("<<")) && words.last().size() > 2) {
                const QString tag = words.takeLast().mid(2);
                QStringList block;
                qsizetype j = i + 1;
                // Block lines are taken as they stand, without splitting or comments, so JSON
                // keeps its quotes. The closing line may be indented, but must otherwise equal the
                // tag.
                while (j < sourceLines.size() && sourceLines[j].trimmed() != tag)
                    block.append(sourceLines[j++]);
                // Reaching the end of the text means that the tag never came; without this test
                // the rest of the script would vanish into the block.
                if (j == sourceLines.size())
                    fail(QStringLiteral("no line \"%1\" ends the block").arg(tag));
                body = block.join(QLatin1Char('\n')) + QLatin1Char('\n');
                player.execute(words, body);
                // Moves to the closing line, and the loop then steps past it: with the command at
                // index 4 and the tag at 7, reading goes on at 8.
                i = j;
                continue;
            }
            player.execute(words);
        }
        // finish() belongs to no line, so an error from it is reported with the file name only.
        lineNumber = 0;
        player.finish();
        result.ok = true;
    } catch (const ScenarioError& error) {
        result.error = lineNumber > 0
            ? QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(QString::fromStdString(error.what()))
            : QStringLiteral("%1: %2").arg(fileName, QString::fromStdString(error.what()));
    }
    // Taken after success and failure alike, so the caller can see how far a broken scenario came.
    result.lines = player.lines;
    return result;
}

ScenarioRunner::Result ScenarioRunner::runFile(const QString& path, std::FILE* echo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.error = QStringLiteral("%1: cannot read the scenario: %2").arg(path, file.errorString());
        return result;
    }
    // The path is passed on as the file name too: it appears in error messages, and its folder is
    // where file= names are looked up.
    return run(QString::fromUtf8(file.readAll()), path, echo);
}

} // namespace orvane
