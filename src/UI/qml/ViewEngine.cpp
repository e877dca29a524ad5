#include "ViewEngine.h"

#include "Symbols.h"
#include "UI/Theme.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orvane_ViewsPlugin)

namespace orvane::views {

ViewEngine::ViewEngine(UITheme& theme)
{
    // Closest to KDE's and GNOME's own controls; must be set before the
    // first control is made.
    if (QQuickStyle::name().isEmpty())
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // A few rectangles, symbols and texts: the software renderer draws them
    // without an OpenGL context, which on a desktop without a GPU driver
    // costs a hundred megabytes and most of a second at the first window.
    // QT_QUICK_BACKEND still chooses otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    m_engine = std::make_unique<QQmlEngine>();
    // Qt 6.4 does not look into the resources by itself.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
    m_engine->addImageProvider(QStringLiteral("appicon"), new AppIconProvider);
    m_engine->rootContext()->setContextProperty(QStringLiteral("viewEngine"), this);
    m_engine->rootContext()->setContextProperty(QStringLiteral("theme"), &theme);
}

ViewEngine::~ViewEngine() = default;

std::unique_ptr<QQuickWindow> ViewEngine::createWindow(const QString& view, const QVariantMap& properties)
{
    QQmlComponent component(m_engine.get(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Views/%1.qml").arg(view)));
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
    if (!made) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        qWarning().noquote() << view << "is not a window";
        return nullptr;
    }
    made.release();
    return std::unique_ptr<QQuickWindow>(window);
}

void ViewEngine::retranslate()
{
    m_engine->retranslate();
}

bool ViewEngine::hasIcon(const QString& icon) const
{
    return AppIconProvider::exists(icon);
}

QString ViewEngine::appIcon(const QString& bundleID)
{
    const auto cached = m_appIcons.constFind(bundleID);
    if (cached != m_appIcons.constEnd())
        return *cached;
    QString icon = m_iconLookup && !bundleID.isEmpty() ? m_iconLookup(bundleID) : QString();
    if (icon.isEmpty() || !AppIconProvider::exists(icon)) {
        static const QString generic = QStringLiteral("application-x-executable");
        icon = AppIconProvider::exists(generic) ? generic : QString();
    }
    m_appIcons.insert(bundleID, icon);
    return icon;
}

} // namespace orvane::views
