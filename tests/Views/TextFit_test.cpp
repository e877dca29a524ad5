/*
 * Puts the onboarding window, status menu, settings pages, add sheet and banner on screen in each
 * interface language and fails when a text does not fit. Each test brings a window into a state
 * through clicks or model calls, then compares the list from cutOff() with an empty one, so a
 * failure prints the offending texts themselves. The installed language is shared by the whole
 * test program: the fixture sets it before a test calls start() and puts English back once the
 * delegate is gone.
 */
#include "Views/ViewsFixture.h"

#include "UI/Texts.h"

#include <QFontDatabase>
#include <QFontInfo>

using namespace orvane;
using namespace orvane::test;

namespace {

// Every window in every interface language, walked item by item: a text is
// cut off when it is wider or taller than its item without eliding, when a
// button's label had to elide, or when it reaches past its window or past
// an ancestor that clips (a list may scroll it out of view vertically). And
// every text is drawn in the language's own CJK font, where it is installed,
// so that Han characters take that language's shapes.
struct TextFit : ViewsTest, ::testing::WithParamInterface<QString> {
    TextFit()
    {
        texts::install(GetParam());
        sim.addInstalledApp(TERMINAL, QStringLiteral("Terminal"), QStringLiteral("/apps/org.gnome.Terminal.desktop"));
        sim.addInstalledApp(QStringLiteral("wechat"), QStringLiteral("WeChat"), QStringLiteral("/apps/wechat.desktop"));
    }
    ~TextFit() override
    {
        // The delegate goes first and settle() carries out deferred deletions, so its views are
        // taken down while their own language is still installed.
        delegate.reset();
        settle();
        texts::install(QStringLiteral("en"));
    }

    // Asked by class name because the type is private to Qt Quick; inherits() also matches what
    // derives from it, such as ListView.
    static bool isFlickable(const QQuickItem* item) { return item->inherits("QQuickFlickable"); }

    static QString describe(const QQuickItem* item)
    {
        return QStringLiteral("\"%1\" (%2 %3)")
            .arg(item->property("text").toString(), QString::fromLatin1(item->metaObject()->className()),
                 item->objectName());
    }

    // What is cut off in `window`, one line each.
    static QStringList cutOff(QQuickWindow* window)
    {
        QStringList problems;
        // A missing window counts as a problem, so the caller's comparison with an empty list
        // fails.
        if (!window)
            return {QStringLiteral("no window")};
        settle();
        // Layouts settle when the window is drawn: draw it once.
        window->grabWindow();
        const QRectF bounds(0, 0, window->width(), window->height());
        // An empty family turns the font check below off, as on a machine without that font.
        QString font = texts::fontFamily(texts::current());
        if (!QFontDatabase::families().contains(font))
            font.clear();
        QList<QQuickItem*> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* item = queue.takeFirst();
            // Skipping before the children are queued drops the whole subtree, which matters for
            // opacity: a child of a transparent item still reports its own opacity as 1.
            if (!item->isVisible() || item->opacity() <= 0)
                continue;
            queue.append(item->childItems());
            const bool text = item->inherits("QQuickText");
            const bool input = item->inherits("QQuickTextInput");
            if ((!text && !input) || item->property("text").toString().isEmpty())
                continue;
            const double width = item->width();
            const double height = item->height();
            const double contentWidth = item->property("contentWidth").toDouble();
            const double contentHeight = item->property("contentHeight").toDouble();
            // A text input has no "elide" property, and a missing one reads as 0, which is
            // Qt::ElideLeft; without the test for `text` every input would pass as eliding.
            const bool elides = text && item->property("elide").toInt() != Qt::ElideNone;
            // Such a label elides, so the width check below would not report it; "truncated" does.
            const bool label = item->parentItem() && item->parentItem()->inherits("QQuickIconLabel");
            if (label && item->property("truncated").toBool())
                problems.append(describe(item) + QStringLiteral(": button label elided"));
            // One pixel of slack for fractional sizes: in an item 100 wide, a content width of 101
            // passes and 101.5 is reported.
            if (!elides && contentWidth > width + 1)
                problems.append(describe(item) + QStringLiteral(": %1 wide in %2").arg(contentWidth).arg(width));
            if (!elides && contentHeight > height + 1)
                problems.append(describe(item) + QStringLiteral(": %1 high in %2").arg(contentHeight).arg(height));
            // QFontInfo names the family really used after font matching, where the property holds
            // only the requested one.
            if (!font.isEmpty() && QFontInfo(item->property("font").value<QFont>()).family() != font)
                problems.append(describe(item) + QStringLiteral(": drawn in ")
                                + QFontInfo(item->property("font").value<QFont>()).family());
            // Only the part holding text counts: an item 200 wide with 80 of text is measured as
            // 80, so its empty rest may lie outside the window.
            const QRectF shown = item->mapRectToScene(QRectF(0, 0, std::min(width, contentWidth),
                                                             std::min(height, contentHeight)));
            if (!bounds.adjusted(-1, -1, 1, 1).contains(shown))
                problems.append(describe(item) + QStringLiteral(": reaches out of the window"));
            // The walk goes on to the root, so one text can be reported once for each ancestor
            // that clips it.
            for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
                if (!up->clip())
                    continue;
                const QRectF clip = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
                const bool across = shown.left() < clip.left() - 1 || shown.right() > clip.right() + 1;
                const bool along = shown.top() < clip.top() - 1 || shown.bottom() > clip.bottom() + 1;
                // In a list showing 0 to 300, a text at 320 to 340 is accepted, but under a plain
                // clipping item it is reported.
                if (across || (along && !isFlickable(up)))
                    problems.append(describe(item) + QStringLiteral(": clipped by its %1")
                                                        .arg(QString::fromLatin1(up->metaObject()->className())));
            }
        }
        return problems;
    }

    QQuickWindow* onboarding() const
    {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->objectName() == QLatin1String("onboarding") && w->isVisible())
                return qobject_cast<QQuickWindow*>(w);
        }
        return nullptr;
    }
};

} // namespace

TEST_P(TextFit, OnboardingInEveryState)
{
    config.onboardingDone = false;
    config.rules.clear();
    start();
    QQuickWindow* w = onboarding();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), qtTrId("onboarding.title"));
    EXPECT_EQ(cutOff(w), QStringList()) << "first look";
    click(find(w, QStringLiteral("editButton")));
    EXPECT_EQ(cutOff(w), QStringList()) << "editing";
    click(find(w, QStringLiteral("editButton")));

    // The longest outcome: the test did not take effect.
    for (int i = 0; i < 20; ++i)
        sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
    sim.setCurrentSource(PINYIN);
    click(find(w, QStringLiteral("tryButton")));
    EXPECT_EQ(cutOff(w), QStringList()) << "testing";
    at(sim.clock().elapsed() + 1.5);
    // cutOff() passes over hidden items, so a result that never appeared would go unnoticed
    // without this check.
    EXPECT_TRUE(find(w, QStringLiteral("tryResult"))->isVisible());
    EXPECT_EQ(cutOff(w), QStringList()) << "after the test";
}

TEST_P(TextFit, OnboardingWithTooFewSources)
{
    config.onboardingDone = false;
    sim.removeSource(PINYIN);
    start();
    QQuickWindow* w = onboarding();
    ASSERT_NE(w, nullptr);
    // Checked for itself, since a hidden message would leave cutOff() nothing to complain about.
    EXPECT_TRUE(find(w, QStringLiteral("setupIssue"))->isVisible());
    EXPECT_EQ(cutOff(w), QStringList());
}

TEST_P(TextFit, PopoverSettingsAndBanner)
{
    chatInFront();
    QQuickWindow* popover = openPopover();
    EXPECT_EQ(cutOff(popover), QStringList()) << "status menu";
    delegate->menuController().closePopover();

    delegate->showSettings();
    settle();
    QQuickWindow* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    for (const char* page : {"general", "inputsRules", "advanced", "about"}) {
        settings->setProperty("page", QString::fromLatin1(page));
        EXPECT_EQ(cutOff(settings), QStringList()) << "settings page " << page;
    }
    // The add sheet with an application ticked: its button counts.
    settings->setProperty("page", QStringLiteral("inputsRules"));
    SettingsModel& model = delegate->settingsModel();
    model.setShowAddSheet(true);
    // Waiting alone runs only Qt's events; the condition also runs the simulation's due work on
    // each try, for at most five seconds. The scan has to end before "wechat", installed by the
    // constructor, is ticked.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            sim.runDue();
            return !model.isScanning();
        },
        5000));
    model.toggleSelection(QStringLiteral("wechat"));
    EXPECT_EQ(cutOff(settings), QStringList()) << "add sheet";
    model.setShowAddSheet(false);

    // The longest detail a banner carries.
    delegate->showBanner(qtTrId("banner.title"), qtTrId("banner.xwayland_only_detail"));
    // Needed although cutOff() settles too: its argument, the banner window, is fetched before it
    // runs.
    settle();
    EXPECT_EQ(cutOff(desktop->banner()), QStringList()) << "banner";
}

// The language becomes the end of the test's name, as in "zh_Hans"; GoogleTest accepts only
// letters, digits and underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(texts::languages()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });
