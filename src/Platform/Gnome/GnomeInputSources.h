#pragma once

#include "Platform/Gnome/ShellReports.h"
#include "Platform/InputFramework/FrameworkBackend.h"

#include <QDBusConnection>

namespace orvane::gnome {

// GNOME's input sources as the Shell holds them, through Orvane's Shell
// extension: its layouts and IBus engines in its order, the current one,
// and activation (the Shell drives IBus itself, so an engine is selected
// through it too). Change notices come from the extension's signals.
class GnomeInputSources final : public framework::FrameworkBackend {
    Q_OBJECT
public:
    // Statuses of select() besides 0 and the framework's.
    static constexpr std::int32_t kNotApplied = -1;

    GnomeInputSources(QDBusConnection bus, framework::LogFunction log);
    ~GnomeInputSources() override;

    SourceRef currentSource() override;
    std::int32_t select(const SourceRef& source) override;

    // The workspace tells when the extension starts or stops answering.
    void extensionChanged(bool answers);

protected:
    std::optional<QList<SourceRef>> readSources() override;

private Q_SLOTS:
    void onSourcesChanged();
    void onCurrentSourceChanged(const QDBusMessage& message);

private:
    QDBusMessage call(const QString& method, const QVariantList& args, int timeoutMs);
    const xkb::XkbRegistry& registry();

    QDBusConnection m_bus;
    std::optional<xkb::XkbRegistry> m_registry;
};

} // namespace orvane::gnome
