/*
 * Works out which language tag a framework's code stands for and whether a keyboard layout can
 * type plain Latin letters. languageTags() normalises the text and gives at most one tag;
 * layoutTypesLatinLetters() compiles the layout with libxkbcommon and looks at the symbols on its
 * first level. The second answer is kept per layout and variant for the life of the process, in a
 * cache without a lock, so calls must not overlap across threads.
 */
#include "Platform/InputFramework/Languages.h"

#include <QHash>
#include <QRegularExpression>

#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace orvane::framework {

QStringList languageTags(const QString& code)
{
    QString c = code.trimmed();
    // POSIX locale decorations carry no language information we use.
    c = c.left(c.indexOf(QLatin1Char('.')) < 0 ? c.size() : c.indexOf(QLatin1Char('.')));
    c = c.left(c.indexOf(QLatin1Char('@')) < 0 ? c.size() : c.indexOf(QLatin1Char('@')));
    // By now en_US.UTF-8 is down to en_US, which becomes en-US here; sr@latin is down to sr.
    c.replace(QLatin1Char('_'), QLatin1Char('-'));
    static const QRegularExpression plausible(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$"));
    if (!plausible.match(c).hasMatch())
        return {};
    const QStringList parts = c.split(QLatin1Char('-'));
    const QString language = parts.first().toLower();
    const QString region = parts.size() > 1 ? parts[1].toUpper() : QString();
    // Only the second part decides: zh-CN gives zh-Hans, while plain zh and zh-Hant match no
    // region and take the general path below.
    if (language == QLatin1String("zh")) {
        if (region == QLatin1String("CN") || region == QLatin1String("SG"))
            return {QStringLiteral("zh-Hans")};
        if (region == QLatin1String("TW") || region == QLatin1String("HK") || region == QLatin1String("MO"))
            return {QStringLiteral("zh-Hant")};
    }
    if (region.isEmpty())
        return {language};
    // A script subtag (four letters) keeps its title case, a region is upper.
    QStringList out{language};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& p = parts[i];
        // Length alone picks the case, so zh-HANT-hk gives zh-Hant-HK; parts of other lengths stay
        // as they came.
        out.append(p.size() == 4 ? p.left(1).toUpper() + p.mid(1).toLower() : p.size() == 2 ? p.toUpper() : p);
    }
    return {out.join(QLatin1Char('-'))};
}

namespace {

bool compileAndCheck(const QString& layout, const QString& variant)
{
    using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
    using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
    // The flag keeps XKB_DEFAULT_ environment variables from filling in names left unset, such as
    // the options below.
    Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    if (!context)
        return false;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    const QByteArray l = layout.toUtf8();
    const QByteArray v = variant.toUtf8();
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = l.constData();
    names.variant = v.constData();
    Keymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return false;
    if (xkb_keymap_num_layouts(keymap.get()) < 1)
        return false;
    std::uint32_t seen = 0; // one bit per letter a..z
    const xkb_keycode_t min = xkb_keymap_min_keycode(keymap.get());
    const xkb_keycode_t max = xkb_keymap_max_keycode(keymap.get());
    // The second test ends the loop should ++key wrap round to 0, below min.
    for (xkb_keycode_t key = min; key <= max && key >= min; ++key) {
        const xkb_keysym_t* syms = nullptr;
        const int n = xkb_keymap_key_get_syms_by_level(keymap.get(), key, 0, 0, &syms);
        for (int i = 0; i < n; ++i) {
            if (syms[i] >= XKB_KEY_a && syms[i] <= XKB_KEY_z)
                seen |= 1u << (syms[i] - XKB_KEY_a);
        }
    }
    // All 26 bits must be set (0x3FFFFFF), so a layout that lacks even one letter on this level
    // fails.
    return seen == (1u << 26) - 1;
}

} // namespace

bool layoutTypesLatinLetters(const QString& layout, const QString& variant)
{
    static QHash<QString, bool> cache;
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_+()-]*$"));
    // Names reach the XKB compiler: keep them to what layout names look like.
    if (layout.isEmpty() || !safe.match(layout).hasMatch() || !safe.match(variant).hasMatch())
        return false;
    // Both names form the key: de with nodeadkeys is kept as de(nodeadkeys), de alone as de().
    const QString key = layout + QLatin1Char('(') + variant + QLatin1Char(')');
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const bool latin = compileAndCheck(layout, variant);
    // A layout that failed to compile is kept as false too, so it is not compiled again.
    cache.insert(key, latin);
    return latin;
}

} // namespace orvane::framework
