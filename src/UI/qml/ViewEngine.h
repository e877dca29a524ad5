#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace orvane {
class UITheme;
}

namespace orvane::views {

// The one QML engine of the process, with our views module, the symbol and
// application-icon images and the Fusion style. Windows made here belong to
// the caller; the objects handed in as properties must outlive them.
class ViewEngine final : public QObject {
    Q_OBJECT
public:
    // The views draw with `theme`, which must outlive the engine.
    explicit ViewEngine(UITheme& theme);
    ~ViewEngine() override;

    // A window of the module: "PopoverWindow", "SettingsWindow", ... with
    // `properties` set before it completes. Null, with the reasons written to
    // the warning log, when the view does not load.
    std::unique_ptr<QQuickWindow> createWindow(const QString& view, const QVariantMap& properties);
    QQmlEngine& engine() { return *m_engine; }
    // Texts built in the views are looked up again (after a language change).
    void retranslate();
    // Whether a desktop icon exists for the views' application icons.
    Q_INVOKABLE bool hasIcon(const QString& icon) const;

    // What an application's desktop entry names as its icon (a theme name
    // or a file path); empty when the entry names none or is not there.
    using IconLookup = std::function<QString(const QString& bundleID)>;
    void setAppIconLookup(IconLookup lookup) { m_iconLookup = std::move(lookup); }
    // The icon to draw for the application with this id: its entry's icon
    // when the desktop has it, else a generic application icon, else ""
    // (the views draw a quiet tile). Kept per id for the life of the engine,
    // the fallback too, so a long list asks each entry once.
    Q_INVOKABLE QString appIcon(const QString& bundleID);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    IconLookup m_iconLookup;
    QHash<QString, QString> m_appIcons;
};

} // namespace orvane::views
