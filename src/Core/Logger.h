#pragma once

#include "Platform/Clock.h"
#include "Platform/NonCopyable.h"

#include <QString>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane {

// The one shared log. Each line is "[HH:mm:ss.SSS] message": appended to the
// log file on a writer thread, in call order, and echoed to standard output
// on the caller's thread. log() never waits for the disk. Once the file
// would pass kRotateBytes it becomes "<file>.1" (replacing the one before)
// and a new file is started, so the log stays bounded however long it runs.
class Logger : NonCopyable {
public:
    static constexpr qint64 kRotateBytes = 1024 * 1024;

    // `filePath` empty means supportFolder()/log.txt. `echo` may be null.
    Logger(const Clock& clock, QString filePath = {}, std::FILE* echo = stdout);
    ~Logger();

    void log(const QString& message);
    QString fileURL() const { return m_filePath; }
    // Whether lines reach the file (false when it could not be opened).
    bool writesFile() const { return m_fd >= 0; }
    // Blocks until every line logged so far has been written.
    void flush();
    // Called on the caller's thread with each complete line (without the
    // line feed); for the scenario runner and tests.
    void setObserver(std::function<void(const QString& line)> observer) { m_observer = std::move(observer); }

    static QString formatLine(const QDateTime& when, const QString& message);

private:
    void writerLoop();
    // On the writer thread only, as is m_fileSize.
    void writeLines(const std::deque<QByteArray>& lines);
    void writeAll(const QByteArray& bytes);
    void rotate();

    const Clock& m_clock;
    QString m_filePath;
    std::FILE* m_echo;
    int m_fd = -1;
    qint64 m_fileSize = 0;
    std::function<void(const QString&)> m_observer;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<QByteArray> m_pending;
    bool m_writing = false;
    bool m_stop = false;
    std::thread m_writer;
};

} // namespace orvane
