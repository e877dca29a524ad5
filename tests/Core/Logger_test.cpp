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
        const QDateTime when(QDate(2026, 3, 1), c.time, Qt::LocalTime);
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
