/*
 * Turns the words of one scenario line into calls on the delegate, the surface models and the
 * simulated platform. The caller asks handles() or handlesSetUp() whether a command belongs here,
 * then passes it to play() or setUp(). play() hands the line to the settings, menu or onboarding
 * function, which matches the first word as the action and checks the number of words after it.
 * The show actions append lines starting with "= " to the output; a returned string is the error
 * message, and an empty optional means the line was accepted.
 */
#include "App/ScenarioUI.h"

#include "App/AppDelegate.h"
#include "App/MenuController.h"
#include "App/OnboardingController.h"
#include "Platform/Sim/SimPlatform.h"
#include "UI/OnboardingModel.h"
#include "UI/SettingsModel.h"

namespace orvane::scenario_ui {

namespace {

using Error = std::optional<QString>;

Error usage(const char* text)
{
    return QStringLiteral("usage: %1").arg(QLatin1String(text));
}

// Three outcomes: on, off, or empty for another word. The match is case-sensitive, so "ON" gives
// empty. Callers test the optional itself to accept the word and dereference it for the value, so
// "off" passes the test and then yields false.
std::optional<bool> onOff(const QString& word)
{
    if (word == QLatin1String("on"))
        return true;
    if (word == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// Shown lines print true and false, although the scenario lines themselves are typed with on and
// off.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// --- show lines ------------------------------------------------------------------

void showSettings(SettingsModel& model, QStringList& out)
{
    QStringList rules;
    for (const SettingsRuleRow& row : model.rules()) {
        // An excluded row prints the word excluded in place of its target. With name Term, id
        // org.term, target english, resolved name US and remember set, the entry reads "Term
        // [org.term] english -> US remember".
        QString text = QStringLiteral("%1 [%2] %3").arg(row.appName, row.bundleID,
                                                         row.isExcluded ? QStringLiteral("excluded") : row.target);
        if (row.resolvedName)
            text += QStringLiteral(" -> ") + *row.resolvedName;
        if (row.isRememberLast)
            text += QStringLiteral(" remember");
        if (row.isExperimental)
            text += QStringLiteral(" experimental");
        rules << text;
    }
    QStringList apps;
    for (const SettingsAppOption& app : model.availableApps())
        apps << QStringLiteral("%1 [%2]").arg(app.name, app.bundleID);
    // The first arg() call fills %1 to %6 in one pass; the count then fills the %7 that is left.
    // An empty default is printed as none, so the field is never blank.
    out << QStringLiteral("= settings enabled=%1 learning=%2 launchAtLogin=%3 default=%4 native=%5 english=%6 managed=%7")
               .arg(boolText(model.enabled()), boolText(model.learningEnabled()), boolText(model.launchAtLogin()),
                    model.globalDefault().isEmpty() ? QStringLiteral("none") : model.globalDefault(),
                    model.nativeSourceID(), model.englishSourceID())
               .arg(model.managedAppCount());
    out << QStringLiteral("= rules: ") + (rules.isEmpty() ? QStringLiteral("none") : rules.join(QStringLiteral("; ")));
    out << QStringLiteral("= available: ") + (apps.isEmpty() ? QStringLiteral("none") : apps.join(QStringLiteral("; ")));
    for (const SettingsRecentSwitchRow& row : model.recentSwitchRows())
        out << QStringLiteral("= recent: ") + row.title;
}

void showMenu(MenuController& menu, QStringList& out)
{
    const StatusAppearance icon = menu.statusAppearance();
    out << QStringLiteral("= icon %1 opacity=%2 tooltip=%3")
               .arg(icon.symbolName)
               .arg(icon.opacity)
               .arg(icon.tooltip.value_or(QStringLiteral("none")));
    // The icon line above is printed in either case, but the popover has no model until it has
    // been opened, so "menu show" before that gives the icon line alone.
    if (!menu.popoverModel())
        return;
    const MenuPopoverModel& model = *menu.popoverModel();
    const MenuPopoverSnapshot& s = model.snapshot();
    // Seven strings are filled in one call and the count takes the remaining %8. A missing rule
    // and an empty segment both appear as none.
    out << QStringLiteral("= menu %1 [%2] rule=%3 (%4) segment=%5 ignored=%6 enabled=%7 managed=%8")
               .arg(s.appName, s.bundleID, s.rawRule.value_or(QStringLiteral("none")), s.ruleName,
                    model.selectedSegment().isEmpty() ? QStringLiteral("none") : model.selectedSegment(),
                    boolText(s.isIgnored), boolText(s.enabled))
               .arg(s.managedAppCount);
}

void showOnboarding(OnboardingModel& model, QStringList& out)
{
    QStringList sources;
    for (const OnboardingSourceOption& source : model.sources())
        sources << QStringLiteral("%1 (%2)").arg(source.name, source.id);
    out << QStringLiteral("= onboarding sources: ") + sources.join(QStringLiteral(", "));
    // %2 and %4 are suffixes that vanish when the source was not detected. A detected native
    // source "de" with no English one prints "native=de (detected) english=none".
    out << QStringLiteral("= onboarding native=%1%2 english=%3%4 enough=%5")
               .arg(model.nativeID().isEmpty() ? QStringLiteral("none") : model.nativeID(),
                    model.nativeIsDetected() ? QStringLiteral(" (detected)") : QString(),
                    model.englishID().isEmpty() ? QStringLiteral("none") : model.englishID(),
                    model.englishIsDetected() ? QStringLiteral(" (detected)") : QString(),
                    boolText(model.hasEnoughSources()));
    QStringList rules;
    for (const OnboardingRuleOption& option : model.ruleOptions())
        rules << QStringLiteral("%1 [%2] %3").arg(option.appName, option.bundleID, model.targetLabel(option.target));
    // The number comes from enabledRuleCount() and the list from ruleOptions(), so the two are
    // separate answers of the model and the line shows both.
    out << QStringLiteral("= onboarding proposals (%1): ").arg(model.enabledRuleCount())
               + (rules.isEmpty() ? QStringLiteral("none") : rules.join(QStringLiteral("; ")));
    const auto target = model.testTarget();
    QString result = QStringLiteral("none");
    // A running test takes precedence over a stored result, so an earlier success is not printed
    // while a new test is under way.
    if (model.isTesting())
        result = QStringLiteral("running");
    else if (model.testResult())
        result = (model.testResult()->success ? QStringLiteral("success ") : QStringLiteral("failure "))
            + model.testResult()->name;
    // A result without a name would end in the space after success or failure; trimmed() removes
    // it.
    out << QStringLiteral("= onboarding test target=%1 result=%2")
               .arg(target ? target->bundleID : QStringLiteral("none"), result.trimmed());
}

// --- actions ---------------------------------------------------------------------

Error settings(const QStringList& args, AppDelegate& delegate, QStringList& out)
{
    // Later code reads args[0], so an empty line has to leave here.
    if (args.isEmpty())
        return usage("settings open|show|add|rule|remove|remember|default|role|scan|login|diagnose ...");
    const QString& action = args[0];
    const QStringList rest = args.mid(1);
    // The model comes from the delegate whatever the action is, so the settings actions need no
    // "settings open" line before them.
    SettingsModel& model = delegate.settingsModel();
    // Each branch tests the action together with its word count. A known action with the wrong
    // number of words therefore falls through to the final error instead of reading past the end
    // of the list.
    if (action == QLatin1String("open") && rest.isEmpty()) {
        delegate.showSettings();
    } else if (action == QLatin1String("show") && rest.isEmpty()) {
        showSettings(model, out);
    } else if (action == QLatin1String("add") && !rest.isEmpty()) {
        model.addApps(rest);
    } else if (action == QLatin1String("rule") && rest.size() == 2) {
        model.setRule(rest[0], rest[1]);
    } else if (action == QLatin1String("remove") && rest.size() == 1) {
        // The condition of the next branch checks that the last word is on or off at all, which is
        // what makes the dereference in its body valid. "remember org.term maybe" fails that check
        // and ends as a malformed action.
        model.remove(rest[0]);
    } else if (action == QLatin1String("remember") && rest.size() == 2 && onOff(rest[1])) {
        model.setRememberLast(rest[0], *onOff(rest[1]));
    } else if (action == QLatin1String("default") && rest.size() == 1) {
        model.setGlobalDefault(rest[0]);
    } else if (action == QLatin1String("role") && rest.size() == 2) {
        model.setRoleSource(rest[0], rest[1]);
    } else if (action == QLatin1String("scan") && rest.isEmpty()) {
        model.scanInstalledApps();
    } else if (action == QLatin1String("login") && rest.size() == 1 && onOff(rest[0])) {
        model.setLaunchAtLogin(*onOff(rest[0]));
    } else if (action == QLatin1String("diagnose") && rest.isEmpty()) {
        model.diagnose();
    } else {
        // The message repeats the whole line after the command: "settings rule org.term" reports
        // "rule org.term".
        return QStringLiteral("unknown or malformed settings action \"%1\"").arg(args.join(u' '));
    }
    return std::nullopt;
}

Error menu(const QStringList& args, AppDelegate& delegate, QStringList& out)
{
    if (args.isEmpty())
        return usage("menu open|show|rule VALUE|enable on|off|settings");
    const QString& action = args[0];
    const QStringList rest = args.mid(1);
    MenuController& controller = delegate.menuController();
    // open and show come before the model check below, because open is what makes the popover
    // model available and show copes without it.
    if (action == QLatin1String("open") && rest.isEmpty()) {
        controller.togglePopover();
        return std::nullopt;
    }
    if (action == QLatin1String("show") && rest.isEmpty()) {
        showMenu(controller, out);
        return std::nullopt;
    }
    // The remaining actions work on the popover model. Before the first open, even a misspelt
    // action gets the "never opened" message, as its spelling is checked only afterwards.
    MenuPopoverModel* model = controller.popoverModel();
    if (!model)
        return QStringLiteral("the menu was never opened (menu open)");
    if (action == QLatin1String("rule") && rest.size() == 1)
        model->selectRule(rest[0]);
    else if (action == QLatin1String("enable") && rest.size() == 1 && onOff(rest[0]))
        model->toggleEnabled(*onOff(rest[0]));
    else if (action == QLatin1String("settings") && rest.isEmpty())
        model->openSettings();
    else
        return QStringLiteral("unknown or malformed menu action \"%1\"").arg(args.join(u' '));
    return std::nullopt;
}

// The window's finish button: the proposals are stored only when there were
// enough sources to make them; then the delegate closes the window.
void finish(OnboardingModel& model, AppDelegate& delegate)
{
    // Both branches come before the delegate is told, because it closes the window the model
    // belongs to; nothing here touches the model after that call.
    if (model.hasEnoughSources())
        model.save();
    else
        model.markOnboardingDone();
    delegate.onboardingDidFinish();
}

Error onboarding(const QStringList& args, AppDelegate& delegate, QStringList& out)
{
    if (args.isEmpty())
        return usage("onboarding open|show|native|english|target|return|test|keyboard-settings|finish ...");
    const QString& action = args[0];
    const QStringList rest = args.mid(1);
    if (action == QLatin1String("open") && rest.isEmpty()) {
        delegate.showOnboarding();
        return std::nullopt;
    }
    // Null while no onboarding window is open. Every action below dereferences it, so only open
    // may come earlier.
    OnboardingModel* model = delegate.onboardingModel();
    if (!model)
        return QStringLiteral("no onboarding window is open (onboarding open)");
    if (action == QLatin1String("show") && rest.isEmpty())
        showOnboarding(*model, out);
    else if (action == QLatin1String("native") && rest.size() == 1)
        model->setNativeID(rest[0]);
    else if (action == QLatin1String("english") && rest.size() == 1)
        model->setEnglishID(rest[0]);
    else if (action == QLatin1String("target") && rest.size() == 2)
        model->setTarget(rest[0], rest[1]);
    else if (action == QLatin1String("return") && rest.isEmpty())
        model->refreshSources();
    else if (action == QLatin1String("test") && rest.isEmpty())
        model->runTest();
    else if (action == QLatin1String("keyboard-settings") && rest.isEmpty())
        model->openKeyboardSettings();
    else if (action == QLatin1String("finish") && rest.isEmpty())
        finish(*model, delegate);
    else
        return QStringLiteral("unknown or malformed onboarding action \"%1\"").arg(args.join(u' '));
    return std::nullopt;
}

} // namespace

// Must name the same commands that play() dispatches, since play() does not check for foreign
// ones.
bool handles(const QString& command)
{
    return command == QLatin1String("settings") || command == QLatin1String("menu")
        || command == QLatin1String("onboarding");
}

// The counterpart for setUp(), which likewise relies on the caller having asked first.
bool handlesSetUp(const QString& command)
{
    return command == QLatin1String("login-item") || command == QLatin1String("keyboard-settings");
}

std::optional<QString> play(const QString& command, const QStringList& args, AppDelegate& delegate,
                            sim::SimPlatform& /*sim*/, QStringList& output)
{
    if (command == QLatin1String("settings"))
        return settings(args, delegate, output);
    if (command == QLatin1String("menu"))
        return menu(args, delegate, output);
    // Whatever is neither settings nor menu is taken as onboarding, so call this only for commands
    // that handles() accepts.
    return onboarding(args, delegate, output);
}

std::optional<QString> setUp(const QString& command, const QStringList& args, sim::SimPlatform& sim)
{
    if (command == QLatin1String("login-item")) {
        if (args.size() == 1 && args[0] == QLatin1String("ok")) {
            // Clears both the error and the approval flag, so that nothing from an earlier
            // login-item line remains.
            sim.setLoginItemError(std::nullopt);
            sim.setLoginItemNeedsApproval(false);
        } else if (args.size() == 1 && args[0] == QLatin1String("approval")) {
            sim.setLoginItemError(std::nullopt);
            sim.setLoginItemNeedsApproval(true);
        } else if (args.size() == 2 && args[0] == QLatin1String("error")) {
            // The text must arrive as a single argument, since the branch requires exactly two.
            // The approval flag keeps the value it had.
            sim.setLoginItemError(args[1]);
        } else {
            return usage("login-item ok|approval|error TEXT");
        }
        return std::nullopt;
    }
    // keyboard-settings LINK[=fails]...
    if (args.isEmpty())
        return usage("keyboard-settings LINK[=fails]...");
    // links collects every link named on the line, opening only those that are to open. "a
    // b=fails" gives links a, b and opening a.
    QStringList links;
    QStringList opening;
    for (const QString& word : args) {
        // The split is at the first equals sign, so a link cannot contain one: "a=b=fails" leaves
        // "b=fails" after the sign and is rejected.
        const qsizetype eq = word.indexOf(u'=');
        const QString link = eq < 0 ? word : word.left(eq);
        if (eq >= 0 && word.mid(eq + 1) != QLatin1String("fails"))
            return usage("keyboard-settings LINK[=fails]...");
        links << link;
        if (eq < 0)
            opening << link;
    }
    // Reached only when each word was well formed; a bad word returns earlier and leaves the
    // simulated links as they were.
    sim.setKeyboardSettingsLinks(links, opening);
    return std::nullopt;
}

} // namespace orvane::scenario_ui
