/*
 * Plays scenario scripts through ScenarioRunner and compares the outcome as text. One test pairs
 * each .scn file in the scenario directory with the .log of the same base name, so a new scenario
 * needs two files and no change here. The other feeds in short malformed scripts and expects the
 * error with its file name and line number.
 */
#include "App/ScenarioRunner.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty one both give an empty string, so the caller's one
    // check for emptiness covers both.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Every scenario under tests/scenarios plays to exactly its expected log.
TEST(Scenarios, EachFilePlaysToItsExpectedLog)
{
    const QDir dir(QStringLiteral(ORVANE_SCENARIO_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.scn")}, QDir::Files, QDir::Name);
    // Without this, a wrong directory would leave the loop with nothing to do and the test would
    // pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        // Drops the four characters of ".scn", so "a.scn" leads to "a.log".
        const QString base = dir.filePath(name.chopped(4));
        const ScenarioRunner::Result result = ScenarioRunner::runFile(base + QStringLiteral(".scn"));
        ASSERT_TRUE(result.ok) << qPrintable(result.error);
        const QString expected = readFile(base + QStringLiteral(".log"));
        ASSERT_FALSE(expected.isEmpty()) << "no expected log for " << qPrintable(name);
        // Joining puts breaks between lines only, and the log file ends with one: the lines "a"
        // and "b" become "a\nb\n".
        EXPECT_EQ(result.lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected) << qPrintable(name);
    }
}

TEST(Scenarios, MalformedFilesNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are compared whole, so their wording is part of what is fixed here. Lines count
    // from 1, and an error in a block is reported at the line that opens it, as for the unclosed
    // document. A wait counts as an event and ends the set-up, after which config and env are
    // refused. Since "at" takes an absolute time, "at 1" after "wait 2" lies in the past.
    const Case cases[] = {
        {"source a\nfly away\n", "t.scn:2: unknown command \"fly\""},
        {"source a name=\"A\n", "t.scn:1: unterminated quote"},
        {"app x\nactivate y\n", "t.scn:2: no running application \"y\" (declare it with app)"},
        {"source a\nwait 1\nconfig rule x a\n", "t.scn:3: \"config\" belongs to the set-up, before the first event"},
        {"wait soon\n", "t.scn:1: expected seconds, got \"soon\""},
        {"source a missing=colour\n", "t.scn:1: unknown source property \"colour\""},
        {"wait 2\nat 1\n", "t.scn:2: at 1 lies before the current time 2"},
        {"select nothing\n", "t.scn:1: unknown source \"nothing\""},
        {"next-selection status=x\n", "t.scn:1: expected a whole number, got \"x\""},
        {"config rule a\n", "t.scn:1: usage: config rule BUNDLE TARGET"},
        {"document <<END\n{}\n", "t.scn:1: no line \"END\" ends the block"},
        {"config enabled on\ndocument <<E\n{}\nE\n", "t.scn:2: a document and \"config\" lines do not mix"},
        {"presets <<E\n{\"version\": \"1\"}\nE\n", "t.scn:1: presets do not decode: \"version\" is not a whole number in the signed 64-bit range"},
        {"backup file=/nonexistent/b.json\n", "t.scn:1: cannot read \"/nonexistent/b.json\": No such file or directory"},
        {"restart\n", "t.scn:1: \"restart\" needs a running Orvane"},
        {"wait 1\nedit fly\n", "t.scn:2: unknown edit \"fly\""},
        {"wait 1\ncorrupt everything\n", "t.scn:2: usage: corrupt primary|backup"},
        {"next-port reject\n", "t.scn:1: option reject needs a value (reject=...)"},
        {"next-port times=0\n", "t.scn:1: times must be 1 or more, got 0"},
        {"next-port slowly\n", "t.scn:1: unknown next-port option \"slowly\""},
        {"app a\nport a maybe\n", "t.scn:2: expected on or off, got \"maybe\""},
        {"next-port focus=b\n", "t.scn:1: no running application \"b\" (declare it with app)"},
        {"start\nstart --settings\n", "t.scn:2: \"start\" comes once, before any other event"},
        {"wait 1\nenv A=1\n", "t.scn:2: \"env\" belongs to the set-up, before the first event"},
        {"launcher show\n", "t.scn:1: no running launcher (declare it with app org.orvane.LauncherOverlay)"},
        {"app org.orvane.LauncherOverlay\nlauncher show alpha=half\n", "t.scn:2: expected a number, got \"half\""},
        {"launcher blink\n", "t.scn:1: usage: launcher show [alpha=A] | launcher hide"},
        {"start --headless\nbanner close\n", "t.scn:2: no banner is open"},
        {"os macOS 26 major=x\n", "t.scn:1: expected a whole number, got \"x\""},
        {"version 1.0 rev=3\n", "t.scn:1: unknown version option \"rev=3\""},
    };
    for (const Case& c : cases) {
        // The script comes from memory; the name given here serves as the prefix of the messages.
        const ScenarioRunner::Result result = ScenarioRunner::run(QString::fromUtf8(c.text), QStringLiteral("t.scn"));
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error, QString::fromUtf8(c.error)) << c.text;
    }
    const ScenarioRunner::Result missing = ScenarioRunner::runFile(QStringLiteral("/nonexistent/x.scn"));
    EXPECT_FALSE(missing.ok);
    // No line number applies to a file that cannot be read, and the text after this prefix is left
    // open.
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("/nonexistent/x.scn: cannot read the scenario")));
}
