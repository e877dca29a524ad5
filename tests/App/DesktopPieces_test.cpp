/*
 * Checks two pieces that need no running delegate: where the popover is placed and how the command
 * line is read. Both tests walk a table of inputs and expected results and name the failing row
 * through SCOPED_TRACE. A new case is a new row.
 */
#include "App/CommandLine.h"
#include "App/PopoverPlacement.h"

#include <gtest/gtest.h>

using namespace orvane;

// Under the icon, above it when the icon is in the lower half, at the
// pointer when the tray does not say where the icon is, and always on the
// screen.
TEST(PopoverPlacement, UnderAboveOrAtThePointerAndOnScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QRect available(0, 30, 1000, 770); // a panel along the top
    const QSize size(300, 320);
    const struct {
        const char* what;
        // An empty rectangle stands for a tray that gives no geometry; only then does the pointer
        // column matter.
        QRect icon;
        QPoint pointer;
        QRect area;
        // The popover is centred on the icon with a gap of 4: x is 510 - 150 = 360, y is 5 + 22 +
        // 4 = 31 below, or 775 - 320 - 4 = 451 above. The result is then kept inside the area:
        // near the right edge 840 becomes 1000 - 300 = 700, and for the pointer at y 10 the 14
        // becomes 30, the top of the available area.
        QPoint expected;
    } cases[] = {
        {"icon in a top panel", {500, 5, 22, 22}, {0, 0}, available, {360, 31}},
        {"icon in a bottom panel", {500, 775, 22, 22}, {0, 0}, screen, {360, 451}},
        {"near the right edge", {980, 5, 22, 22}, {0, 0}, available, {700, 31}},
        {"near the left edge", {2, 5, 22, 22}, {0, 0}, available, {0, 31}},
        {"no geometry: at the pointer", {}, {200, 10}, available, {50, 30}},
        {"no geometry, pointer low", {}, {600, 790}, screen, {450, 466}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(popoverPosition(c.icon, c.pointer, size, c.area), c.expected);
    }
}

// What each command line asks for, and what is refused (status 2 in main).
TEST(CommandLine, ModesValuesAndRefusals)
{
    using Mode = CommandLine::Mode;
    const struct {
        QStringList args;
        Mode mode;
        const char* platform;
        const char* input;
        const char* complaint;
    } cases[] = {
        {{}, Mode::Tray, "auto", "auto", nullptr},
        {{"--settings", "--onboarding", "--compat-banner"}, Mode::Tray, "auto", "auto", nullptr},
        {{"--headless", "--platform", "x11", "--input=ibus"}, Mode::Headless, "x11", "ibus", nullptr},
        {{"--scenario", "a.scn"}, Mode::Scenario, "auto", "auto", nullptr},
        {{"--help"}, Mode::Help, "auto", "auto", nullptr},
        {{"--version"}, Mode::Version, "auto", "auto", nullptr},
        {{"--setings"}, Mode::Error, "auto", "auto", "setings"},
        {{"--platform", "mac"}, Mode::Error, "mac", "auto", "unknown platform \"mac\""},
        {{"--input", "kbd"}, Mode::Error, "auto", "kbd", "unknown input backend \"kbd\""},
        {{"--platform"}, Mode::Error, "auto", "auto", "platform"},
        {{"settings"}, Mode::Error, "auto", "auto", "unexpected argument \"settings\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("orvane")} + c.args);
        EXPECT_EQ(line.mode, c.mode) << qPrintable(line.text);
        // A refused backend name is still stored in the result, so the "unknown ..." rows compare
        // it as well. For the other errors the platform and input columns are not compared.
        if (c.mode != Mode::Error || QByteArray(c.complaint).startsWith("unknown")) {
            EXPECT_EQ(line.backends.platform, QLatin1String(c.platform));
            EXPECT_EQ(line.backends.input, QLatin1String(c.input));
        }
        if (c.complaint) {
            // Only a part of the message is compared, which leaves the rest of the wording free.
            EXPECT_TRUE(line.text.contains(QLatin1String(c.complaint))) << qPrintable(line.text);
        }
    }
    // Every option is described in the help.
    const QString help = CommandLine::parse({QStringLiteral("/opt/x/bin/orvane"), QStringLiteral("--help")}).text;
    // The program is given with its full path, but the usage line has to show the bare name.
    EXPECT_TRUE(help.startsWith(QLatin1String("Usage: orvane [options]\n"))) << qPrintable(help);
    for (const char* option : {"--onboarding", "--settings", "--compat-banner", "--headless", "--platform <name>",
                               "--input <name>", "--scenario <file>", "--version", "--help"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
}
