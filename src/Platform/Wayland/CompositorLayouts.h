#pragma once

#include "Platform/InputFramework/FrameworkBackend.h"
#include "Platform/Xkb/XkbRegistry.h"

#include <QList>

namespace orvane::wayland {

// One keyboard layout of a compositor's keymap, by its XKB codes.
struct LayoutCode {
    QString layout;
    QString variant; // "" for none

    bool operator==(const LayoutCode&) const = default;
};

// The sources for a compositor's layouts, in its order: "xkb:<layout>" or
// "xkb:<layout>(<variant>)" as on X11, so that rules made there hold here,
// named and given languages by xkeyboard-config, ASCII-capable when the
// layout types a-z.
QList<framework::SourceDescription> describeLayouts(const QList<LayoutCode>& layouts, const xkb::XkbRegistry& registry);

// A compositor that holds the keyboard layouts itself (sway, KWin): its
// layouts are the input sources, selected by index and read back from the
// compositor. Subclasses talk to the compositor; this keeps the list, the
// handles and the change notices (one per change, whoever made it).
class CompositorLayouts : public framework::FrameworkBackend {
    Q_OBJECT
public:
    // Statuses of select() besides 0 and the framework's.
    static constexpr std::int32_t kNotApplied = -1;

    CompositorLayouts(QString label, framework::LogFunction log, QObject* parent = nullptr);

    SourceRef currentSource() override;
    std::int32_t select(const SourceRef& source) override;

    // The compositor's selected layout, or nothing when it does not answer.
    std::optional<int> currentIndex() { return readCurrent(); }
    // Selects a layout by index without a source (keeping the compositor at
    // its first layout while an input method framework types).
    bool selectIndex(int index) { return switchTo(index); }

protected:
    // The layouts in the compositor's order; nothing when it does not answer.
    virtual std::optional<QList<LayoutCode>> readLayouts() = 0;
    virtual std::optional<int> readCurrent() = 0;
    // Asks the compositor to select `index`; false when it could not be asked.
    virtual bool switchTo(int index) = 0;

    std::optional<QList<SourceRef>> readSources() override;
    // xkeyboard-config's layouts, read once.
    const xkb::XkbRegistry& registry();
    // For subclasses that hear of a change: reads what is selected now and
    // posts a notice when that differs from what was seen before.
    void noticeCurrentChange();

private:
    std::optional<xkb::XkbRegistry> m_registry;
    QList<QString> m_ids; // by index, as last read
};

} // namespace orvane::wayland
