#pragma once

#include "Platform/NonCopyable.h"

#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QThreadPool;
QT_END_NAMESPACE

namespace orvane {

// Runs jobs one after another, in the order given, somewhere other than the
// caller's turn of the main loop. A job that has a result for the main thread
// hands it over through Scheduler::post.
class WorkQueue : NonCopyable {
public:
    using Job = std::function<void()>;
    virtual ~WorkQueue() = default;
    virtual void async(Job job) = 0;
};

// One worker thread, started on the first job. The destructor waits for the
// job that is running and drops none that were queued.
class SerialWorkQueue final : public WorkQueue {
public:
    explicit SerialWorkQueue(QString label);
    ~SerialWorkQueue() override;
    void async(Job job) override;
    const QString& label() const { return m_label; }

private:
    QString m_label;
    std::unique_ptr<QThreadPool> m_pool;
};

// Runs each job at once, on the caller's thread: for the simulated platform,
// whose services answer immediately and whose time is virtual.
class InlineWorkQueue final : public WorkQueue {
public:
    void async(Job job) override { job(); }
};

} // namespace orvane
