#include "Core/Logger.h"

#include "Core/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

Logger::Logger(const Clock& clock, QString filePath, std::FILE* echo)
    : m_clock(clock)
    , m_filePath(filePath.isEmpty() ? QDir(supportFolder()).filePath(QStringLiteral("log.txt")) : std::move(filePath))
    , m_echo(echo)
{
    // A folder or file we cannot create leaves file logging off; standard
    // output still gets every line.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const QByteArray native = QFile::encodeName(m_filePath);
    m_fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd >= 0) {
        struct stat info{};
        m_fileSize = ::fstat(m_fd, &info) == 0 ? info.st_size : 0;
        m_writer = std::thread([this] { writerLoop(); });
    }
}

Logger::~Logger()
{
    if (m_writer.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_writer.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

QString Logger::formatLine(const QDateTime& when, const QString& message)
{
    return QLatin1Char('[') + when.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("] ")
        + message;
}

void Logger::log(const QString& message)
{
    const QString line = formatLine(m_clock.now(), message);
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    if (m_fd >= 0) {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(bytes);
        }
        m_wake.notify_one();
    }
    if (m_echo) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_echo);
        std::fflush(m_echo);
    }
    if (m_observer)
        m_observer(line);
}

void Logger::flush()
{
    std::unique_lock lock(m_mutex);
    m_drained.wait(lock, [this] { return m_pending.empty() && !m_writing; });
}

void Logger::writerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        // Lines still queued at shutdown are written, not dropped.
        while (!m_pending.empty()) {
            // Everything queued goes in one write: a burst of lines costs a
            // few system calls, not one each.
            std::deque<QByteArray> lines;
            lines.swap(m_pending);
            m_writing = true;
            lock.unlock();
            writeLines(lines);
            lock.lock();
            m_writing = false;
        }
        m_drained.notify_all();
        if (m_stop)
            return;
    }
}

void Logger::writeLines(const std::deque<QByteArray>& lines)
{
    QByteArray chunk;
    for (const QByteArray& line : lines) {
        // A line that would take the file past the limit starts the next
        // file, whole: no line is ever split between the two.
        const qint64 size = m_fileSize + chunk.size();
        if (size > 0 && size + line.size() > kRotateBytes) {
            writeAll(chunk);
            chunk.clear();
            rotate();
        }
        chunk += line;
    }
    writeAll(chunk);
}

void Logger::writeAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // disk full or file gone: these lines are dropped, the next may land
        data += n;
        left -= n;
        m_fileSize += n;
    }
}

void Logger::rotate()
{
    // The previous file is kept under one name, replaced each time, so the
    // log takes at most twice the limit on disk.
    const QByteArray current = QFile::encodeName(m_filePath);
    const QByteArray previous = QFile::encodeName(m_filePath + QStringLiteral(".1"));
    // Should either step fail, writing goes on where it was; the next try
    // comes after another limit's worth of lines, not with every line.
    m_fileSize = 0;
    if (::rename(current.constData(), previous.constData()) != 0)
        return;
    const int fresh = ::open(current.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fresh < 0)
        return;
    // The same descriptor number from now on: nothing else needs telling.
    ::dup3(fresh, m_fd, O_CLOEXEC);
    ::close(fresh);
}

} // namespace orvane
