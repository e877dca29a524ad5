#include "Core/Logger.h"
#include "Platform/Sim/SimTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace orvane;

namespace {
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(f.readAll());
}
} // namespace

TEST(Logger, LineFormat)
{
    struct Case {
        QTime time;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {QTime(21, 5, 3, 7), "hello", "[21:05:03.007] hello"},
        {QTime(0, 0, 0, 0), "", "[00:00:00.000] "},
        {QTime(9, 59, 59, 999), "two\nlines", "[09:59:59.999] two\nlines"},
    };
    for (const Case& c : cases) {
        const QDateTime when(QDate(2026, 3, 1), c.time);
        EXPECT_EQ(Logger::formatLine(when, QString::fromUtf8(c.message)), QString::fromUtf8(c.expected));
    }
}

TEST(Logger, CreatesTheFolderThenAppendsAcrossRunsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvane/log.txt"));
    sim::SimClock clock;
    {
        Logger first(clock, path, nullptr);
        ASSERT_TRUE(first.writesFile());
        first.log(QStringLiteral("one"));
    }
    EXPECT_EQ(readAll(path), QStringLiteral("[00:00:00.000] one\n"));

    Logger second(clock, path, nullptr);
    QString expected = QStringLiteral("[00:00:00.000] one\n");
    for (int i = 0; i < 500; ++i) {
        second.log(QStringLiteral("line %1 with ünïcode").arg(i));
        expected += QStringLiteral("[00:00:00.000] line %1 with ünïcode\n").arg(i);
    }
    second.log(QStringLiteral("a\nb"));
    expected += QStringLiteral("[00:00:00.000] a\nb\n");
    second.flush();
    EXPECT_EQ(readAll(path), expected);
}

// Root may write anywhere, so the unwritable case is a file standing where
// the folder should be: neither the folder nor the log can be made.
TEST(Logger, UnwritableLocationStillEchoes)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("Orvane")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* echo = open_memstream(&buffer, &size);
    ASSERT_NE(echo, nullptr);
    sim::SimClock clock;
    QStringList observed;
    {
        Logger logger(clock, dir.filePath(QStringLiteral("Orvane/log.txt")), echo);
        logger.setObserver([&](const QString& line) { observed.append(line); });
        EXPECT_FALSE(logger.writesFile());
        logger.log(QStringLiteral("still here"));
        logger.flush();
    }
    std::fclose(echo);
    EXPECT_EQ(QString::fromUtf8(buffer, static_cast<qsizetype>(size)), QStringLiteral("[00:00:00.000] still here\n"));
    std::free(buffer);
    EXPECT_EQ(observed, QStringList{QStringLiteral("[00:00:00.000] still here")});
}

// The file is moved aside once the next line would take it past 1 MiB: the
// two files together hold every line in order, none split, and the one
// moved aside before is replaced, so the log never takes more than twice
// the limit.
TEST(Logger, RotatesAtTheSizeLimitWithoutSplittingALine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QString previous = path + QStringLiteral(".1");
    // A run before left a file just short of the limit.
    const QByteArray earlier = QByteArray(Logger::kRotateBytes - 10, 'e') + '\n';
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    sim::SimClock clock;
    Logger logger(clock, path, nullptr);
    // 15 bytes with its stamp and line feed plus the message: does not fit.
    logger.log(QStringLiteral("first\nof two lines"));
    logger.flush();
    EXPECT_EQ(readAll(previous), QString::fromLatin1(earlier));
    EXPECT_EQ(readAll(path), QStringLiteral("[00:00:00.000] first\nof two lines\n"));

    // Lines of 100 bytes up to and past the next rotation.
    QString expected = readAll(path);
    const QString filler(85 - 1, u'x');
    const int count = static_cast<int>(Logger::kRotateBytes / 100) + 500;
    for (int i = 0; i < count; ++i) {
        const QString message = QStringLiteral("%1 ").arg(i, 5, 10, QLatin1Char('0')) + filler.left(78);
        logger.log(message);
        expected += QStringLiteral("[00:00:00.000] ") + message + QLatin1Char('\n');
    }
    logger.flush();
    const QString older = readAll(previous);
    const QString current = readAll(path);
    EXPECT_EQ(older + current, expected) << "every line, in order, in the two files";
    EXPECT_LE(QFileInfo(previous).size(), Logger::kRotateBytes);
    EXPECT_GT(QFileInfo(previous).size(), Logger::kRotateBytes - 100) << "filled up to the last line that fit";
    EXPECT_TRUE(older.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(current.startsWith(QStringLiteral("[00:00:00.000] "))) << "the new file starts with a whole line";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "one previous file kept, no more";
    EXPECT_EQ(logger.fileURL(), path) << "the current file keeps its name";
}
