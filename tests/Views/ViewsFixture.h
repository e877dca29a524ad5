#pragma once

// The desktop shell with its QML views on the simulated desktop of the
// delegate's tests, under whatever Qt platform runs the tests (offscreen in
// CI). Windows are driven the way a person drives them: clicks and keys.

#include "App/DelegateFixture.h"
#include "App/DesktopShell.h"
#include "Platform/Appearance.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::test {

// Before the desk, so that it outlives the delegate and the theme on it.
struct SchemeHolder {
    FixedAppearance appearance;
};

struct ViewsTest : ::testing::Test, SchemeHolder, Desk {
    ViewsTest()
    {
        makeShell = [this](AppDelegate& delegate) {
            auto made = std::make_unique<DesktopShell>(delegate, appearance,
                                                       DesktopShell::Options{QStringLiteral("0.1.0"), false});
            desktop = made.get();
            return made;
        };
        // Tests that need a file name set one; the rest keep the document in
        // memory.
    }

    // Lets the views catch up: layout, bindings, posted work.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // By object name, through the item tree as well as the object tree:
    // what a Repeater makes is only in the first, a Menu's content only in
    // the second.
    template <typename T = QQuickItem>
    static T* find(QQuickWindow* window, const QString& name)
    {
        if (!window)
            return nullptr;
        QSet<QObject*> seen;
        QList<QObject*> queue{window, window->contentItem()};
        while (!queue.isEmpty()) {
            QObject* object = queue.takeFirst();
            if (!object || seen.contains(object))
                continue;
            seen.insert(object);
            if (object->objectName() == name) {
                if (T* found = qobject_cast<T*>(object))
                    return found;
            }
            queue.append(object->children());
            if (auto* item = qobject_cast<QQuickItem*>(object)) {
                for (QQuickItem* child : item->childItems())
                    queue.append(child);
            }
        }
        return nullptr;
    }

    // A left click in the middle of `item`, through the window's event queue.
    static void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible()) << qPrintable(item->objectName());
        QQuickWindow* window = item->window();
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        settle();
    }

    static void key(QQuickWindow* window, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
        settle();
    }

    // The status menu, opened as a click on the icon would.
    QQuickWindow* openPopover()
    {
        delegate->menuController().togglePopover();
        settle();
        QQuickWindow* window = desktop->popover();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    QQuickWindow* settingsWindow() const
    {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == QLatin1String("settings"))
                return qobject_cast<QQuickWindow*>(window);
        }
        return nullptr;
    }

    DesktopShell* desktop = nullptr;
};

} // namespace orvane::test
