/*
 * Checks the diagnostics report, a plain text with one fact per line, against states built on the
 * simulated desktop. Each test arranges config and sim, starts the delegate, moves the clock and
 * activates applications, then compares the whole text or single lines. Some tests pick lines by
 * index, so a line added or moved in the report shifts what they read.
 */
#include "DelegateFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

using Diagnostics = DelegateTest;

QStringList reportLines(AppDelegate& delegate)
{
    return delegate.diagnosticsText().split(QLatin1Char('\n'));
}

} // namespace

TEST_F(Diagnostics, ReportOfAStateWithSwitches)
{
    config.globalDefault = roles::english;
    config.excluded = QStringList{FILES};
    started();
    at(5);
    // The English layout is already current, yet the activation is still recorded, which gives the
    // "xkb:us -> xkb:us" entry at 5 s.
    activate(103); // the terminal keeps the English layout
    at(10);
    activate(102);
    sim.setSecureInput(true);
    const QString text = delegate->diagnosticsText();
    // The two rules are those of the Desk constructor. The times of the switches come from the
    // virtual clock, so at(10) shows as 00:00:10, and the newest switch stands first.
    EXPECT_EQ(text, QStringLiteral("Orvane 0.1.0 (7) \u00B7 direct\n"
                                   "macOS: Version 26.0 (Build 25A354)\n"
                                   "enabled: true \u00B7 learning: true\n"
                                   "rules: 2 \u00B7 excluded: 1\n"
                                   "globalDefault: English (US)\n"
                                   "front: Chat [org.example.Chat]\n"
                                   "lastActiveApp: ")
                        + delegate->appNames().displayName(CHAT)
                        + QStringLiteral(" [org.example.Chat]\n"
                                         "expectedTarget: Pinyin (ibus:libpinyin)\n"
                                         "singleRule: ibus:libpinyin\n"
                                         "currentSource: Pinyin (ibus:libpinyin)\n"
                                         "tierB: false \u00B7 experimental: false\n"
                                         "secureInput: true\n"
                                         "recentSwitches:\n"
                                         "  2026-01-05 00:00:10 Chat [org.example.Chat] xkb:us -> ibus:libpinyin "
                                         "status=0 ok=true\n"
                                         "  2026-01-05 00:00:05 Terminal [org.gnome.Terminal] xkb:us -> xkb:us "
                                         "status=0 ok=true"));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(text.toUtf8().contains("\xc2\xb7")) << "the separator is U+00B7 in UTF-8";

    lines.clear();
    // The clipboard gets the very text of the report, while the log only says that it was copied.
    delegate->copyDiagnostics();
    EXPECT_EQ(sim.clipboardText(), text);
    EXPECT_EQ(lines, QStringList{QStringLiteral("diagnostics copied")});
}

TEST_F(Diagnostics, FallbacksWithNothingKnown)
{
    version.reset();
    build.reset();
    config.rules.clear();
    // Without sources the role native cannot be resolved, so globalDefault is reported by its raw
    // name and expectedTarget as none.
    sim.clearSources();
    sim.setNoCurrentSource();
    // The last field is the build; without it the report leaves out the "(Build ...)" part.
    sim.setOperatingSystem({QStringLiteral("OS"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"), std::nullopt});
    config.globalDefault = roles::native; // nothing can stand for it
    started();
    sim.setFrontmost(std::nullopt);
    const QStringList report = reportLines(*delegate);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into separate macro arguments.
    EXPECT_EQ(report, (QStringList{QStringLiteral("Orvane ? (?) \u00B7 direct"),
                                   QStringLiteral("OS: Debian GNU/Linux 12 (bookworm)"),
                                   QStringLiteral("enabled: true \u00B7 learning: true"),
                                   QStringLiteral("rules: 0 \u00B7 excluded: 0"), QStringLiteral("globalDefault: native"),
                                   QStringLiteral("front: ? [?]"),
                                   QStringLiteral("lastActiveApp: ") + delegate->appNames().displayName(QStringLiteral("?"))
                                       + QStringLiteral(" [?]"),
                                   QStringLiteral("expectedTarget: none (none)"), QStringLiteral("singleRule: none"),
                                   QStringLiteral("currentSource: ? (?)"),
                                   QStringLiteral("tierB: false \u00B7 experimental: false"),
                                   QStringLiteral("secureInput: false"), QStringLiteral("recentSwitches: none")}));
}

TEST_F(Diagnostics, OwnWindowInFrontReportsTheApplicationBefore)
{
    // The rule names a source that is not there, so singleRule is none and expectedTarget falls
    // back to the global default, English (US).
    config.rules[CHAT] = QStringLiteral("xkb:de"); // not enabled
    config.globalDefault = roles::english;
    started();
    at(1);
    activate(102);
    at(2);
    // Orvane becomes the front application, but lastActiveApp and the expected target still refer
    // to Chat.
    activate(100);
    const QStringList report = reportLines(*delegate);
    EXPECT_EQ(report[5], QStringLiteral("front: Orvane [org.orvane.Orvane]"));
    EXPECT_TRUE(report[6].endsWith(QStringLiteral(" [org.example.Chat]")));
    EXPECT_EQ(report[7], QStringLiteral("expectedTarget: English (US) (xkb:us)"));
    EXPECT_EQ(report[8], QStringLiteral("singleRule: none"));
}

TEST_F(Diagnostics, OnlyTheFiveNewestSwitchesNewestFirst)
{
    started();
    for (int i = 1; i <= 7; ++i) {
        at(i);
        // Odd seconds bring up Chat and even ones the terminal, so every step changes the front
        // application and leaves a record.
        activate(i % 2 ? 102 : 103);
    }
    const QStringList report = reportLines(*delegate);
    const qsizetype header = report.indexOf(QStringLiteral("recentSwitches:"));
    ASSERT_GE(header, 0);
    // Takes everything after the header, so the size check holds only while the switches are the
    // last section of the report.
    const QStringList switches = report.mid(header + 1);
    ASSERT_EQ(switches.size(), 5);
    // For k = 0 to 4 the expected second runs from 7 down to 3; the switches at 1 s and 2 s have
    // dropped out.
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(switches[k].startsWith(QStringLiteral("  2026-01-05 00:00:0%1 ").arg(7 - k))) << switches[k].toStdString();
}

TEST_F(Diagnostics, WhatTheDesktopKeepsFromOrvaneFollowsSecureInput)
{
    DesktopLimits limits;
    limits.notes = {QStringLiteral("secure input: password prompts in front only"),
                    QStringLiteral("launcher overlay: not seen")};
    sim.setDesktopLimits(limits);
    started();
    const QStringList report = reportLines(*delegate);
    const qsizetype secure = report.indexOf(QStringLiteral("secureInput: false"));
    ASSERT_GE(secure, 0);
    // The notes are joined with "; " on one line. Without notes that line is absent, as the full
    // report in FallbacksWithNothingKnown shows. value() gives an empty string past the end, so a
    // short report fails the comparison instead of reading out of range.
    EXPECT_EQ(report.value(secure + 1),
              QStringLiteral("limits: secure input: password prompts in front only; launcher overlay: not seen"));
    EXPECT_EQ(report.value(secure + 2), QStringLiteral("recentSwitches: none"));
}
