#pragma once

#include "Platform/Wayland/CompositorLayouts.h"

#include <QDBusConnection>

namespace orvane::kde {

// KDE's keyboard layouts as input sources, through org.kde.keyboard
// /Layouts (served by KWin on Wayland once two or more layouts are set up):
// getLayoutsList, getLayout, setLayout, and the layoutChanged and
// layoutListChanged signals. Main thread only.
class KdeLayouts final : public wayland::CompositorLayouts {
    Q_OBJECT
public:
    KdeLayouts(QDBusConnection bus, framework::LogFunction log);
    ~KdeLayouts() override;

protected:
    std::optional<QList<wayland::LayoutCode>> readLayouts() override;
    std::optional<int> readCurrent() override;
    bool switchTo(int index) override;

private Q_SLOTS:
    void layoutChanged(uint index);
    void layoutListChanged();

private:
    QDBusConnection m_bus;
};

} // namespace orvane::kde
