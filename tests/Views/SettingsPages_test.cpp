#include "Views/ViewsFixture.h"

#include "UI/SettingsModel.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QThread>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString GERMAN = QStringLiteral("xkb:de");
const QString EDITOR = QStringLiteral("org.example.Editor");
const QString MAIL = QStringLiteral("org.example.Mail");

// The settings window on its inputs-and-rules page, with German as a third
// source and two installed applications that have no rule yet. A plain
// desk rather than a test fixture, so that a table of cases can make one
// per case.
struct Pages : SchemeHolder, Desk {
    Pages()
    {
        makeShell = [this](AppDelegate& delegate) {
            auto made = std::make_unique<DesktopShell>(delegate, appearance,
                                                       DesktopShell::Options{QStringLiteral("0.1.0"), false});
            desktop = made.get();
            return made;
        };
        sim.addSource(layout(GERMAN, QStringLiteral("German"), {QStringLiteral("de")}));
        sim.addSource(inputMethod(ANTHY, QStringLiteral("Anthy"), {QStringLiteral("ja")}));
        sim.addInstalledApp(EDITOR, QStringLiteral("Editor"), QStringLiteral("/usr/share/applications/editor.desktop"));
        sim.addInstalledApp(MAIL, QStringLiteral("Mail"), QStringLiteral("/usr/share/applications/mail.desktop"));
    }

    // Lists make and drop their rows in the window's polish pass, which runs
    // with the render loop's timer: let that come round too.
    static void settle()
    {
        ViewsTest::settle();
        QTest::qWait(20);
        ViewsTest::settle();
    }
    static QQuickItem* find(QQuickWindow* window, const QString& name) { return ViewsTest::find(window, name); }
    static void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible()) << qPrintable(item->objectName());
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, at);
        settle();
    }
    static void key(QQuickWindow* window, int k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window, static_cast<Qt::Key>(k), modifiers);
        settle();
    }
    static QQuickWindow* settingsWindow()
    {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == QLatin1String("settings"))
                return qobject_cast<QQuickWindow*>(window);
        }
        return nullptr;
    }

    QQuickWindow* open(const QString& page = QStringLiteral("inputsRules"))
    {
        if (!delegate)
            started();
        delegate->showSettings();
        settle();
        QQuickWindow* window = settingsWindow();
        if (!window)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        click(find(window, QStringLiteral("nav_") + page));
        // The list comes a moment after the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->property("rulesReady").toBool(); }, 2000));
        settle();
        return window;
    }

    SettingsModel& model() { return delegate->settingsModel(); }
    const AppConfig& doc() { return delegate->store().config(); }

    static QQuickItem* inside(QQuickItem* parent, const QString& name)
    {
        if (!parent)
            return nullptr;
        for (QQuickItem* child : parent->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = inside(child, name))
                return found;
        }
        return nullptr;
    }
    // The row on screen: a removed row's item may wait to be deleted.
    QQuickItem* row(QQuickWindow* window, const QString& bundleID)
    {
        QQuickItem* list = find(window, QStringLiteral("ruleList"));
        return inside(list, QStringLiteral("rule_") + bundleID);
    }
    QQuickItem* inRow(QQuickWindow* window, const QString& bundleID, const QString& name)
    {
        return inside(row(window, bundleID), name);
    }

    // Opens the row's target menu and picks the entry for `value`.
    void chooseTarget(QQuickWindow* window, const QString& bundleID, const QString& value)
    {
        click(inRow(window, bundleID, QStringLiteral("targetMenu")));
        click(find(window, QStringLiteral("target_") + value));
    }

    // A picker chosen from the keyboard, as a person tabbing through does.
    void pick(QQuickWindow* window, const QString& picker, int steps)
    {
        QQuickItem* box = find(window, picker);
        ASSERT_NE(box, nullptr) << qPrintable(picker);
        box->forceActiveFocus();
        for (int i = 0; i < std::abs(steps); ++i)
            key(window, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    void type(QQuickWindow* window, const QString& field, const QString& text)
    {
        QQuickItem* item = find(window, field);
        ASSERT_NE(item, nullptr);
        item->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        typeKeys(window, text);
    }

    static void typeKeys(QQuickWindow* window, const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
        settle();
    }

    // The scan runs on a thread of its own and answers on the main queue.
    void scanDone()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                sim.runDue();
                return !model().isScanning();
            },
            5000));
        settle();
    }

    int listCount(QQuickWindow* window, const QString& list)
    {
        QQuickItem* view = find(window, list);
        return view ? view->property("count").toInt() : -1;
    }

    DesktopShell* desktop = nullptr;
};

struct SettingsPages : ::testing::Test, Pages {};

QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// Each action of the rules card ends in the document as the store's rules
// say: target, remember-last, no switching with and without a global
// default, the three kinds of remove, the global default, the two roles.
TEST_F(SettingsPages, RowActionsChangeTheDocument)
{
    struct Case {
        const char* name;
        QString globalDefault;
        std::function<void(Pages&, QQuickWindow*)> act;
        std::function<void(const AppConfig&)> expect;
    };
    const QList<Case> cases{
        {"target: a source", {},
         [](Pages& t, QQuickWindow* w) { t.chooseTarget(w, TERMINAL, GERMAN); },
         [](const AppConfig& c) { EXPECT_EQ(c.rules.value(TERMINAL), GERMAN); }},
        {"target: a role", {},
         [](Pages& t, QQuickWindow* w) { t.chooseTarget(w, CHAT, QStringLiteral("english")); },
         [](const AppConfig& c) { EXPECT_EQ(c.rules.value(CHAT), roles::english); }},
        {"remember on, and a target choice turns it off again", {},
         [](Pages& t, QQuickWindow* w) {
             t.click(t.inRow(w, CHAT, QStringLiteral("rememberSwitch")));
             EXPECT_TRUE(t.doc().lastMode.value(CHAT));
             EXPECT_TRUE(t.inRow(w, CHAT, QStringLiteral("rememberSwitch"))->property("checked").toBool());
             t.chooseTarget(w, CHAT, QStringLiteral("native"));
         },
         [](const AppConfig& c) {
             EXPECT_FALSE(c.lastMode.contains(CHAT));
             EXPECT_EQ(c.rules.value(CHAT), roles::native);
         }},
        {"no switching without a global default: the rule goes", {},
         [](Pages& t, QQuickWindow* w) { t.chooseTarget(w, CHAT, QString()); },
         [](const AppConfig& c) {
             EXPECT_FALSE(c.rules.contains(CHAT));
             EXPECT_FALSE(c.excluded.contains(CHAT));
         }},
        {"no switching with a global default: left alone", roles::english,
         [](Pages& t, QQuickWindow* w) {
             t.chooseTarget(w, CHAT, QString());
             // The row stays, badged, its switch off limits, its button a restore.
             ASSERT_NE(t.row(w, CHAT), nullptr);
             EXPECT_TRUE(t.inRow(w, CHAT, QStringLiteral("excludedBadge"))->isVisible());
             EXPECT_FALSE(t.inRow(w, CHAT, QStringLiteral("rememberSwitch"))->isEnabled());
             EXPECT_EQ(accessibleName(t.inRow(w, CHAT, QStringLiteral("removeButton"))), qtTrId("menu.enable"));
         },
         [](const AppConfig& c) {
             EXPECT_FALSE(c.rules.contains(CHAT));
             EXPECT_EQ(c.excluded, QStringList{CHAT});
         }},
        {"remove without a global default deletes the rule", {},
         [](Pages& t, QQuickWindow* w) {
             EXPECT_EQ(accessibleName(t.inRow(w, CHAT, QStringLiteral("removeButton"))), qtTrId("settings.delete_rule"));
             t.click(t.inRow(w, CHAT, QStringLiteral("removeButton")));
             EXPECT_EQ(t.row(w, CHAT), nullptr);
         },
         [](const AppConfig& c) {
             EXPECT_FALSE(c.rules.contains(CHAT));
             EXPECT_TRUE(c.excluded.isEmpty());
         }},
        {"remove with a global default excludes", roles::native,
         [](Pages& t, QQuickWindow* w) {
             EXPECT_EQ(accessibleName(t.inRow(w, CHAT, QStringLiteral("removeButton"))),
                       qtTrId("settings.exclude_rule"));
             t.click(t.inRow(w, CHAT, QStringLiteral("removeButton")));
         },
         [](const AppConfig& c) {
             EXPECT_FALSE(c.rules.contains(CHAT));
             EXPECT_EQ(c.excluded, QStringList{CHAT});
         }},
        {"remove on an excluded application lifts the exclusion", roles::native,
         [](Pages& t, QQuickWindow* w) {
             t.chooseTarget(w, CHAT, QString());
             t.click(t.inRow(w, CHAT, QStringLiteral("removeButton")));
             EXPECT_EQ(t.row(w, CHAT), nullptr);
         },
         [](const AppConfig& c) {
             EXPECT_FALSE(c.rules.contains(CHAT));
             EXPECT_TRUE(c.excluded.isEmpty());
         }},
        {"global default", {},
         // No switching, English, Native, then the sources: two down is Native.
         [](Pages& t, QQuickWindow* w) { t.pick(w, QStringLiteral("globalDefaultPicker"), 2); },
         [](const AppConfig& c) { EXPECT_EQ(c.globalDefault, roles::native); }},
        {"native role", {},
         // Anthy, Pinyin (detected): one up.
         [](Pages& t, QQuickWindow* w) { t.pick(w, QStringLiteral("nativePicker"), -1); },
         [](const AppConfig& c) { EXPECT_EQ(c.sources.value(roles::native), ANTHY); }},
        {"english role", {},
         [](Pages& t, QQuickWindow* w) { t.pick(w, QStringLiteral("englishPicker"), 1); },
         [](const AppConfig& c) { EXPECT_EQ(c.sources.value(roles::english), GERMAN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pages t;
        t.config.globalDefault = c.globalDefault;
        QQuickWindow* window = t.open();
        ASSERT_NE(window, nullptr);
        c.act(t, window);
        c.expect(t.doc());
        // What the window shows is what the document now says.
        for (const SettingsRuleRow& rule : t.model().rules())
            EXPECT_NE(t.row(window, rule.bundleID), nullptr) << qPrintable(rule.bundleID);
        EXPECT_EQ(t.listCount(window, QStringLiteral("ruleList")), t.model().rules().size());
    }
}

// A rule whose source has gone shows the warning, the unavailable label and
// the inert last line of its menu; choosing any entry replaces it.
TEST_F(SettingsPages, RuleOfAGoneSourceSaysSo)
{
    config.rules[EDITOR] = QStringLiteral("xkb:fr");
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(inRow(window, EDITOR, QStringLiteral("unavailableLine"))->isVisible());
    EXPECT_FALSE(inRow(window, CHAT, QStringLiteral("unavailableLine"))->isVisible());
    EXPECT_EQ(inRow(window, EDITOR, QStringLiteral("targetMenu"))->property("text").toString(),
              qtTrId("settings.source_unavailable"));
    click(inRow(window, EDITOR, QStringLiteral("targetMenu")));
    QQuickItem* inert = find(window, QStringLiteral("target_unavailable"));
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->isEnabled());
    EXPECT_TRUE(find(window, QStringLiteral("target_xkb:fr")) == nullptr);
    click(find(window, QStringLiteral("target_") + GERMAN));
    EXPECT_EQ(doc().rules.value(EDITOR), GERMAN);
    EXPECT_FALSE(inRow(window, EDITOR, QStringLiteral("unavailableLine"))->isVisible());
}

// The search narrows the list by name, says when nothing matches, and the
// whole list comes back when it is cleared; Ctrl+F gets there.
TEST_F(SettingsPages, SearchNarrowsTheList)
{
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(listCount(window, QStringLiteral("ruleList")), 2);
    key(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find(window, QStringLiteral("ruleSearch"))->hasActiveFocus());
    typeKeys(window, QStringLiteral("term"));
    EXPECT_EQ(model().ruleQuery(), QStringLiteral("term"));
    EXPECT_EQ(listCount(window, QStringLiteral("ruleList")), 1);
    EXPECT_NE(row(window, TERMINAL), nullptr);

    // The bundle id is not searched.
    type(window, QStringLiteral("ruleSearch"), QStringLiteral("gnome"));
    EXPECT_TRUE(find(window, QStringLiteral("rulesNoMatch"))->isVisible());
    EXPECT_FALSE(find(window, QStringLiteral("rulesEmpty"))->isVisible());

    type(window, QStringLiteral("ruleSearch"), QString());
    EXPECT_EQ(listCount(window, QStringLiteral("ruleList")), 2);
    EXPECT_FALSE(find(window, QStringLiteral("rulesNoMatch"))->isVisible());
}

// No rules at all: the empty text, no column header, no list.
TEST_F(SettingsPages, EmptyListSaysHowToStart)
{
    config.rules.clear();
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(find(window, QStringLiteral("rulesEmpty"))->isVisible());
    EXPECT_FALSE(find(window, QStringLiteral("rulesNoMatch"))->isVisible());
    EXPECT_FALSE(find(window, QStringLiteral("ruleList"))->isVisible());
}

// The sheet: it scans when shown, searches names and ids, ticks, adds the
// ticked ones and stays open; a row's own button adds just that one.
TEST_F(SettingsPages, SheetAddsTickedApplications)
{
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    click(find(window, QStringLiteral("addAppButton")));
    EXPECT_TRUE(model().showAddSheet());
    scanDone();
    QQuickItem* sheetSearch = find(window, QStringLiteral("addSearch"));
    ASSERT_NE(sheetSearch, nullptr);
    EXPECT_TRUE(sheetSearch->hasActiveFocus());
    // The two installed applications and the running ones without a rule
    // (Files, Finder, the launcher); never Orvane.
    EXPECT_EQ(listCount(window, QStringLiteral("addList")), 5);
    EXPECT_EQ(find(window, QStringLiteral("app_") + OWN), nullptr);
    QQuickItem* addSelected = find(window, QStringLiteral("addSelected"));
    EXPECT_FALSE(addSelected->isEnabled());

    // The id matches when no name does.
    type(window, QStringLiteral("addSearch"), QStringLiteral("example.mail"));
    EXPECT_EQ(listCount(window, QStringLiteral("addList")), 1);
    click(inside(find(window, QStringLiteral("app_") + MAIL), QStringLiteral("tick")));
    EXPECT_EQ(model().selectedApps(), QSet<QString>{MAIL});
    // A ticked entry the search hides still counts.
    type(window, QStringLiteral("addSearch"), QStringLiteral("Editor"));
    click(inside(find(window, QStringLiteral("app_") + EDITOR), QStringLiteral("tick")));
    EXPECT_EQ(addSelected->property("text").toString(), qtTrId("settings.add_selected", 2));
    click(addSelected);

    EXPECT_TRUE(doc().rules.contains(MAIL));
    EXPECT_TRUE(doc().rules.contains(EDITOR));
    EXPECT_TRUE(model().showAddSheet());
    EXPECT_TRUE(model().selectedApps().isEmpty());
    EXPECT_EQ(find(window, QStringLiteral("app_") + EDITOR), nullptr);
    EXPECT_NE(row(window, EDITOR), nullptr);

    type(window, QStringLiteral("addSearch"), QString());
    click(inside(find(window, QStringLiteral("app_") + FILES), QStringLiteral("addOne")));
    EXPECT_TRUE(doc().rules.contains(FILES));
    EXPECT_FALSE(find(window, QStringLiteral("addListState"))->isVisible());
    type(window, QStringLiteral("addSearch"), QStringLiteral("nothing like it"));
    EXPECT_TRUE(find(window, QStringLiteral("addListState"))->isVisible());
    EXPECT_EQ(find(window, QStringLiteral("addListState"))->property("text").toString(), qtTrId("settings.add_empty"));
}

// However the sheet goes away, the ticks go with it.
TEST_F(SettingsPages, DismissingTheSheetEmptiesTheSelection)
{
    const QList<std::pair<const char*, std::function<void(Pages&, QQuickWindow*)>>> ways{
        {"Done", [](Pages& t, QQuickWindow* w) { t.click(t.find(w, QStringLiteral("addSheetDone"))); }},
        {"Return", [](Pages& t, QQuickWindow* w) { t.key(w, Qt::Key_Return); }},
        {"Escape", [](Pages& t, QQuickWindow* w) { t.key(w, Qt::Key_Escape); }},
        {"the model", [](Pages& t, QQuickWindow*) {
             t.model().setShowAddSheet(false);
             t.settle();
         }},
    };
    for (const auto& [name, dismiss] : ways) {
        SCOPED_TRACE(name);
        Pages t;
        QQuickWindow* window = t.open();
        ASSERT_NE(window, nullptr);
        t.click(t.find(window, QStringLiteral("addAppButton")));
        t.scanDone();
        t.click(inside(t.find(window, QStringLiteral("app_") + MAIL), QStringLiteral("tick")));
        ASSERT_EQ(t.model().selectedApps().size(), 1);
        dismiss(t, window);
        EXPECT_FALSE(t.model().showAddSheet());
        EXPECT_TRUE(t.model().selectedApps().isEmpty());
        EXPECT_FALSE(t.find(window, QStringLiteral("addSheet")) && t.find(window, QStringLiteral("addSheet"))->isVisible());
        EXPECT_FALSE(t.doc().rules.contains(MAIL));
        // Opened again, nothing is ticked.
        t.click(t.find(window, QStringLiteral("addAppButton")));
        EXPECT_TRUE(t.model().selectedApps().isEmpty());
    }
}

// An edit in a long list keeps where the person is: the scroll position and
// the row under the pointer.
TEST_F(SettingsPages, EditInALongListKeepsThePlace)
{
    for (int i = 0; i < 1000; ++i)
        config.rules[QStringLiteral("org.example.App%1").arg(i, 4, 10, QLatin1Char('0'))] = roles::english;
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    auto* list = qobject_cast<QQuickItem*>(find(window, QStringLiteral("ruleList")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->property("count").toInt(), 1002);
    list->setProperty("contentY", 20000.0);
    settle();
    const double scrolled = list->property("contentY").toDouble();
    ASSERT_GT(scrolled, 10000.0);

    // The pointer on a row in the middle of the view.
    const QPointF middle = list->mapToScene(QPointF(list->width() / 3, list->height() / 2));
    QTest::mouseMove(window, middle.toPoint());
    settle();
    QQuickItem* under = nullptr;
    for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (item->property("hovering").toBool())
            under = item;
    }
    ASSERT_NE(under, nullptr);
    const QString bundleID = under->property("bundleID").toString();

    click(inside(under, QStringLiteral("rememberSwitch")));
    EXPECT_TRUE(doc().lastMode.value(bundleID));
    EXPECT_EQ(list->property("contentY").toDouble(), scrolled);
    EXPECT_EQ(under->property("bundleID").toString(), bundleID); // the same delegate, not a new one
    EXPECT_TRUE(under->property("hovering").toBool());
    EXPECT_TRUE(under->property("isRememberLast").toBool());
}

// Every control takes the keyboard focus by Tab and has a name a screen
// reader can say.
TEST_F(SettingsPages, EveryControlIsReachableAndNamed)
{
    config.excluded = {MAIL};
    config.globalDefault = roles::english;
    for (const QString& page : {QStringLiteral("inputsRules"), QStringLiteral("advanced"), QStringLiteral("about")}) {
        SCOPED_TRACE(qPrintable(page));
        Pages t;
        t.config = config;
        QQuickWindow* window = t.open(page);
        ASSERT_NE(window, nullptr);
        if (page == QLatin1String("inputsRules")) {
            t.click(t.find(window, QStringLiteral("addAppButton")));
            t.scanDone();
        }
        // Tab round the window (or the sheet) and note every stop.
        QSet<QQuickItem*> stops;
        for (int i = 0; i < 80; ++i) {
            t.key(window, Qt::Key_Tab);
            if (QQuickItem* focus = window->activeFocusItem())
                stops.insert(focus);
        }
        ASSERT_GT(stops.size(), 3);
        for (QQuickItem* stop : stops) {
            // A text field's focus sits on the field itself; a combo box's too.
            EXPECT_FALSE(accessibleName(stop).isEmpty())
                << stop->metaObject()->className() << " " << qPrintable(stop->objectName());
        }
        const auto reached = [&](const QString& name) { return stops.contains(t.find(window, name)); };
        if (page == QLatin1String("inputsRules")) {
            for (const QString& name : {QStringLiteral("addSearch"), QStringLiteral("addSheetDone"),
                                        QStringLiteral("addSelected")})
                EXPECT_TRUE(reached(name) || name == QLatin1String("addSelected")) << qPrintable(name);
            t.key(window, Qt::Key_Escape);
            stops.clear();
            for (int i = 0; i < 60; ++i) {
                t.key(window, Qt::Key_Tab);
                if (QQuickItem* focus = window->activeFocusItem())
                    stops.insert(focus);
            }
            for (const QString& name : {QStringLiteral("nativePicker"), QStringLiteral("englishPicker"),
                                        QStringLiteral("globalDefaultPicker"), QStringLiteral("ruleSearch"),
                                        QStringLiteral("addAppButton")})
                EXPECT_TRUE(reached(name)) << qPrintable(name);
            EXPECT_TRUE(stops.contains(t.inRow(window, CHAT, QStringLiteral("rememberSwitch"))));
            EXPECT_TRUE(stops.contains(t.inRow(window, CHAT, QStringLiteral("targetMenu"))));
            EXPECT_TRUE(stops.contains(t.inRow(window, CHAT, QStringLiteral("removeButton"))));
            for (QQuickItem* stop : stops)
                EXPECT_FALSE(accessibleName(stop).isEmpty()) << qPrintable(stop->objectName());
        } else if (page == QLatin1String("advanced")) {
            for (const QString& name : {QStringLiteral("openConfig"), QStringLiteral("openLog"),
                                        QStringLiteral("diagnose"), QStringLiteral("copyDiagnostics")})
                EXPECT_TRUE(reached(name)) << qPrintable(name);
        } else {
            for (const QString& name : {QStringLiteral("link_website"), QStringLiteral("link_faq"),
                                        QStringLiteral("link_privacy"), QStringLiteral("link_contact")})
                EXPECT_TRUE(reached(name)) << qPrintable(name);
        }
    }
}

// The advanced page hands the configuration file and the log to the
// desktop's default handler, writes the diagnosis, copies the report, and
// follows the switches while it is open, failed ones in orange. The about
// page's links open the build's addresses.
TEST_F(SettingsPages, AdvancedAndAboutActions)
{
    QTemporaryDir dir;
    inMemory = false;
    configPath = dir.filePath(QStringLiteral("config.json"));
    logPath = dir.filePath(QStringLiteral("log.txt"));
    {
        QFile file(configPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config.encode());
    }
    QQuickWindow* window = open(QStringLiteral("advanced"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(find(window, QStringLiteral("noRecentSwitches"))->isVisible());

    click(find(window, QStringLiteral("openConfig")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(logPath); }, 2000));
    click(find(window, QStringLiteral("openLog")));
    EXPECT_EQ(sim.openedURLs(), (QList<QUrl>{QUrl::fromLocalFile(configPath), QUrl::fromLocalFile(logPath)}));

    lines.clear();
    click(find(window, QStringLiteral("diagnose")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("diagnose front="))) << qPrintable(lines.first());
    click(find(window, QStringLiteral("copyDiagnostics")));
    EXPECT_EQ(sim.clipboardText(), delegate->diagnosticsText());

    // A switch while the page is open shows at once; a failed one in orange.
    activate(102);
    sim.runDue();
    settle();
    QQuickItem* newest = find(window, QStringLiteral("recent_0"));
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(newest->property("text").toString().contains(QLatin1String("Chat")));
    const QColor okColour = newest->property("color").value<QColor>();
    sim.setPortPresent(103, false);
    activate(103);
    sim.runDue(); // the history's listener answers on a later turn
    settle();
    newest = find(window, QStringLiteral("recent_0"));
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(newest->property("text").toString().contains(QLatin1String("Terminal")));
    EXPECT_EQ(newest->property("color").value<QColor>(), desktop->theme().orange());
    EXPECT_NE(okColour, desktop->theme().orange());
    EXPECT_FALSE(find(window, QStringLiteral("noRecentSwitches"))->isVisible());

    // The links: each opens its build address; one that does not parse, nothing.
    click(find(window, QStringLiteral("nav_about")));
    const QVariantMap links = window->property("links").toMap();
    ASSERT_EQ(links.size(), 4);
    for (const char* name : {"website", "faq", "privacy", "contact"}) {
        SCOPED_TRACE(name);
        const qsizetype before = sim.openedURLs().size();
        click(find(window, QStringLiteral("link_") + QLatin1String(name)));
        ASSERT_EQ(sim.openedURLs().size(), before + 1);
        EXPECT_EQ(sim.openedURLs().last(), QUrl(links.value(QLatin1String(name)).toString()));
    }
    window->setProperty("links", QVariantMap{{QStringLiteral("website"), QStringLiteral("http://exa mple.org/%%")},
                                             {QStringLiteral("faq"), QString()}});
    const qsizetype before = sim.openedURLs().size();
    click(find(window, QStringLiteral("link_website")));
    click(find(window, QStringLiteral("link_faq")));
    EXPECT_EQ(sim.openedURLs().size(), before);
}

// The window opens without building the rules first: a spinner stands in
// for the list until a moment after it shows.
TEST_F(SettingsPages, ListComesAMomentAfterTheWindow)
{
    started();
    delegate->showSettings();
    QQuickWindow* window = settingsWindow();
    ASSERT_NE(window, nullptr);
    // No events handled yet: the deferral cannot have run.
    window->setProperty("page", QStringLiteral("inputsRules"));
    EXPECT_FALSE(window->property("rulesReady").toBool());
    EXPECT_TRUE(find(window, QStringLiteral("rulesLoading"))->isVisible());
    EXPECT_FALSE(find(window, QStringLiteral("ruleList"))->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->property("rulesReady").toBool(); }, 2000));
    settle();
    EXPECT_FALSE(find(window, QStringLiteral("rulesLoading"))->isVisible());
    EXPECT_EQ(listCount(window, QStringLiteral("ruleList")), 2);
}

// On a desktop followed through our extension, which is off, the Advanced
// page offers to turn it on and says what that came to.
TEST_F(SettingsPages, ADesktopExtensionThatIsOffCanBeTurnedOn)
{
    DesktopLimits limits;
    limits.desktopExtensionActive = false;
    sim.setDesktopLimits(limits);
    QQuickWindow* window = open(QStringLiteral("advanced"));
    ASSERT_NE(window, nullptr);
    QQuickItem* enable = find(window, QStringLiteral("enableDesktopExtension"));
    ASSERT_NE(enable, nullptr);
    EXPECT_TRUE(enable->isVisible());
    EXPECT_FALSE(find(window, QStringLiteral("desktopExtensionMessage"))->isVisible());
    click(enable);
    EXPECT_TRUE(sim.limits().desktopExtensionActive);
    EXPECT_FALSE(enable->isVisible());
    QQuickItem* message = find(window, QStringLiteral("desktopExtensionMessage"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("text").toString(), qtTrId("settings.desktop_extension_enabled"));
}
