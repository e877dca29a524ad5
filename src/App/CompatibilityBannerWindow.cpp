/*
 * Chooses the words of the compatibility banner. Each issue is recognised by its English title,
 * which a fixed table maps to the ids of its translated title and detail. The content method then
 * shapes the result by the number of issues: a generic title alone, one issue's own texts, or a
 * generic title over one line per issue. There is no shared state beyond the constant table, so
 * the result depends on the arguments and the installed translations.
 */
#include "App/CompatibilityBannerWindow.h"

#include <QStringList>

namespace orvane {

namespace {

// Translation ids for qtTrId, not texts to show. The pointers refer to string literals, so copies
// of this struct stay valid.
struct Keys {
    const char* title;
    const char* detail;
    // True when the detail has a "%1" to be filled with the major version of the running system.
    bool takesVersion;
};

// Issue kind (its English title) -> the keys of its user texts (marked, so
// that the texts table is checked for them too).
std::optional<Keys> keysFor(const QString& title)
{
    // The titles are lookup keys as well as English texts: a title reworded where the issue is
    // made must be changed here too, or its translation is no longer found.
    static const struct {
        const char* title;
        Keys keys;
    } table[] = {
        {"Untested macOS version",
         {QT_TRID_NOOP("banner.untested_os_title"), QT_TRID_NOOP("banner.untested_os_detail"), true}},
        {"Not enough input sources",
         {QT_TRID_NOOP("banner.sources_title"), QT_TRID_NOOP("banner.sources_detail"), false}},
        {"No English input source",
         {QT_TRID_NOOP("banner.english_title"), QT_TRID_NOOP("banner.english_detail"), false}},
        {"No native input source",
         {QT_TRID_NOOP("banner.native_title"), QT_TRID_NOOP("banner.native_detail"), false}},
        {"Recent switch failed",
         {QT_TRID_NOOP("banner.failure_title"), QT_TRID_NOOP("banner.failure_detail"), false}},
        {"Front application unknown",
         {QT_TRID_NOOP("banner.no_front_app_title"), QT_TRID_NOOP("banner.no_front_app_detail"), false}},
        {"Input framework not reachable",
         {QT_TRID_NOOP("banner.no_input_framework_title"), QT_TRID_NOOP("banner.no_input_framework_detail"),
          false}},
        {"No system tray", {QT_TRID_NOOP("banner.no_tray_title"), QT_TRID_NOOP("banner.no_tray_detail"), false}},
        {"Wayland windows not followed",
         {QT_TRID_NOOP("banner.xwayland_only_title"), QT_TRID_NOOP("banner.xwayland_only_detail"), false}},
        {"Layouts cannot be switched",
         {QT_TRID_NOOP("banner.no_layout_switching_title"), QT_TRID_NOOP("banner.no_layout_switching_detail"), false}},
        {"Secure input not observable",
         {QT_TRID_NOOP("banner.no_secure_input_title"), QT_TRID_NOOP("banner.no_secure_input_detail"), false}},
        {"Launcher overlay not observable",
         {QT_TRID_NOOP("banner.no_launcher_title"), QT_TRID_NOOP("banner.no_launcher_detail"), false}},
        {"GNOME Shell extension off",
         {QT_TRID_NOOP("banner.gnome_extension_off_title"), QT_TRID_NOOP("banner.gnome_extension_off_detail"), false}},
        {"KDE keeps a layout per window",
         {QT_TRID_NOOP("banner.kde_per_window_title"), QT_TRID_NOOP("banner.kde_per_window_detail"), false}},
        {"GNOME keeps a source per window",
         {QT_TRID_NOOP("banner.gnome_per_window_title"), QT_TRID_NOOP("banner.gnome_per_window_detail"), false}},
        {"Fcitx5 keeps an input method per window",
         {QT_TRID_NOOP("banner.fcitx5_not_shared_title"), QT_TRID_NOOP("banner.fcitx5_not_shared_detail"), false}},
        {"IBus keeps an engine per window",
         {QT_TRID_NOOP("banner.ibus_not_global_title"), QT_TRID_NOOP("banner.ibus_not_global_detail"), false}},
        {"Another layout switcher is running",
         {QT_TRID_NOOP("banner.other_switcher_title"), QT_TRID_NOOP("banner.other_switcher_detail"), false}},
    };
    for (const auto& row : table) {
        // The comparison is exact, including case, and the first matching row wins.
        if (title == QLatin1String(row.title))
            return row.keys;
    }
    return std::nullopt;
}

CompatibilityBannerWindow::Content localizedTexts(const CompatibilityIssue& issue, std::optional<int> major)
{
    const std::optional<Keys> keys = keysFor(issue.title);
    // An issue without a row is still shown, with the title and detail it came with, untranslated.
    if (!keys)
        return {issue.title, issue.detail};
    // With major 14 a translated "version %1" becomes "version 14"; with no major it becomes
    // "version ?". The text is looked up first because the placeholder is part of the translation.
    QString detail = qtTrId(keys->detail);
    // Without a texts table the key stands in for its text and has no
    // placeholder to fill.
    if (keys->takesVersion && detail.contains(QLatin1String("%1")))
        detail = major ? detail.arg(*major) : detail.arg(QStringLiteral("?")); // Linux has no major version
    return {qtTrId(keys->title), detail};
}

} // namespace

CompatibilityBannerWindow::Content CompatibilityBannerWindow::content(const QList<CompatibilityIssue>& issues,
                                                                      std::optional<int> runningMajorVersion)
{
    if (issues.isEmpty())
        return {qtTrId("banner.title"), QString()};
    if (issues.size() == 1)
        return localizedTexts(issues.first(), runningMajorVersion);
    // Two issues with the texts A/a and B/b give the lines "A: a" and "B: b". They keep the order
    // of the list, and equal issues are not merged.
    QStringList lines;
    for (const CompatibilityIssue& issue : issues) {
        const Content texts = localizedTexts(issue, runningMajorVersion);
        lines.append(texts.title + QStringLiteral(": ") + texts.detail);
    }
    // join() puts line breaks between the entries only, so the detail does not end in an empty
    // line.
    return {qtTrId("banner.title"), lines.join(QLatin1Char('\n'))};
}

} // namespace orvane
