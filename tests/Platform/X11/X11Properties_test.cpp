/*
 * Checks how raw window properties become names the program can use, and how those names are
 * judged. Bytes from a window may be cut off, wrongly encoded, oversized or empty, and the parsers
 * answer with nullopt where nothing usable is left. A parsed class then goes to the matchers that
 * pick out launchers and password prompts. The launcher list itself can be replaced through an
 * environment variable.
 */
#include "Platform/X11/WindowIdentity.h"
#include "Platform/X11/X11Properties.h"

#include <gtest/gtest.h>

namespace orvane::x11 {
namespace {

TEST(X11Properties, WmClassIsReadWithoutTrustingIt)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<std::pair<QString, QString>> expected;
    };
    // Explicit lengths keep the embedded NULs, where a plain C string would end at the first one.
    // For "navigator" and "Firefox" that is 9 + 1 + 7 + 1 = 18 bytes.
    const Case cases[] = {
        {"instance and class", QByteArray("navigator\0Firefox\0", 18),
         std::pair{QStringLiteral("navigator"), QStringLiteral("Firefox")}},
        {"no trailing NUL", QByteArray("a\0B", 3), std::pair{QStringLiteral("a"), QStringLiteral("B")}},
        {"instance only", QByteArray("solo"), std::pair{QStringLiteral("solo"), QString()}},
        {"UTF-8", QByteArray("\xc3\xa9t\xc3\xa9\0\xc3\x89t\xc3\xa9\0", 12), std::pair{QStringLiteral("été"), QStringLiteral("Été")}},
        {"Latin-1 when not UTF-8", QByteArray("caf\xe9\0Caf\xe9\0", 10),
         std::pair{QStringLiteral("café"), QStringLiteral("Café")}},
        {"control characters dropped", QByteArray("a\nb\0C\x01\0", 7), std::pair{QStringLiteral("ab"), QStringLiteral("C")}},
        {"empty", QByteArray(), std::nullopt},
        {"only NULs", QByteArray("\0\0", 2), std::nullopt},
        {"too long", QByteArray(kMaxPropertyBytes + 1, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WmClass> parsed = parseWmClass(c.bytes);
        // Stops the case on a mismatch, since the block below reads c.expected whenever parsing
        // succeeded.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->instance, c.expected->first);
            EXPECT_EQ(parsed->className, c.expected->second);
        }
    }
}

TEST(X11Properties, ApplicationIds)
{
    // Surrounding blanks, a leading folder path and the .desktop suffix come off first, so
    // "/usr/share/applications/firefox.desktop" gives "firefox". What remains must not be empty,
    // overlong, or contain blanks or invisible format characters; ".desktop" alone leaves nothing.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("org.gnome.TextEditor"), QStringLiteral("org.gnome.TextEditor")},
        {QStringLiteral("org.kde.dolphin.desktop"), QStringLiteral("org.kde.dolphin")},
        {QStringLiteral("/usr/share/applications/firefox.desktop"), QStringLiteral("firefox")},
        {QStringLiteral("  spaced  "), QStringLiteral("spaced")},
        {QStringLiteral("two words"), std::nullopt},
        {QStringLiteral("tab\there"), std::nullopt},
        {QStringLiteral(".desktop"), std::nullopt},
        {QString(), std::nullopt},
        {QString(300, QLatin1Char('a')), std::nullopt},
        {QStringLiteral("bad\u200Bformat"), std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(applicationIDFrom(text), expected) << qPrintable(text);
}

TEST(X11Properties, StrictUtf8)
{
    EXPECT_EQ(decodeUtf8(QByteArray("ok")), QStringLiteral("ok"));
    // The bytes 0xff and 0xfe never occur in UTF-8, so decoding must fail instead of putting in
    // replacement characters.
    EXPECT_FALSE(decodeUtf8(QByteArray("\xff\xfe")).has_value());
    EXPECT_FALSE(decodeUtf8(QByteArray("\xc3")).has_value()); // cut in the middle
    EXPECT_FALSE(decodeUtf8(QByteArray("\xed\xa0\x80")).has_value()); // a surrogate
}

TEST(WindowIdentity, LaunchersAndPasswordPromptsByClass)
{
    const auto cls = [](const char* instance, const char* className) {
        return std::optional<WmClass>(WmClass{QString::fromLatin1(instance), QString::fromLatin1(className)});
    };
    const QStringList launchers{QStringLiteral("krunner"), QStringLiteral("rofi")};
    // The instance alone is enough here, as "rofi" equals the list entry exactly. "rofi-like"
    // below shows that a shared beginning is no match.
    EXPECT_TRUE(matchesClass(cls("rofi", "Rofi"), launchers));
    EXPECT_TRUE(matchesClass(cls("krunner", "krunner"), launchers));
    EXPECT_FALSE(matchesClass(cls("rofi-like", "Other"), launchers));
    EXPECT_FALSE(matchesClass(std::nullopt, launchers));

    EXPECT_TRUE(isPasswordPrompt(cls("pinentry", "Pinentry-gtk-2")));
    EXPECT_TRUE(isPasswordPrompt(cls("gcr-prompter", "Gcr-prompter")));
    EXPECT_TRUE(isPasswordPrompt(cls("polkit-gnome-authentication-agent-1", "Polkit-gnome-authentication-agent-1")));
    EXPECT_TRUE(isPasswordPrompt(cls("ssh-askpass", "Ssh-askpass")));
    EXPECT_FALSE(isPasswordPrompt(cls("xterm", "XTerm")));
}

TEST(WindowIdentity, LauncherListFromTheEnvironment)
{
    // qgetenv gives an empty array both for an unset and for an empty variable, so wasSet is kept
    // apart to restore the right one.
    const QByteArray saved = qgetenv("ORVANE_LAUNCHERS");
    const bool wasSet = qEnvironmentVariableIsSet("ORVANE_LAUNCHERS");
    qunsetenv("ORVANE_LAUNCHERS");
    EXPECT_TRUE(launcherClasses().contains(QStringLiteral("krunner")));
    // The value is split at commas and trimmed, and the blank middle item is dropped, which leaves
    // two names.
    qputenv("ORVANE_LAUNCHERS", " mylauncher , ,other");
    EXPECT_EQ(launcherClasses(), (QStringList{QStringLiteral("mylauncher"), QStringLiteral("other")}));
    // Set but empty means no launchers at all, unlike unset, which brings back the built-in list.
    qputenv("ORVANE_LAUNCHERS", "");
    EXPECT_TRUE(launcherClasses().isEmpty());
    if (wasSet)
        qputenv("ORVANE_LAUNCHERS", saved);
    else
        qunsetenv("ORVANE_LAUNCHERS");
}

} // namespace
} // namespace orvane::x11
