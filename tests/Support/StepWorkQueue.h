#pragma once

#include "Platform/WorkQueue.h"

#include <deque>

namespace orvane::test {

// A work queue whose jobs wait until the test runs them, so that a job
// "still running" can be held for as long as a case needs.
class StepWorkQueue final : public WorkQueue {
public:
    void async(Job job) override
    {
        m_jobs.push_back(std::move(job));
        ++m_submitted;
    }
    void runAll()
    {
        while (!m_jobs.empty()) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            job();
        }
    }
    std::size_t pending() const { return m_jobs.size(); }
    int submitted() const { return m_submitted; }

private:
    std::deque<Job> m_jobs;
    int m_submitted = 0;
};

} // namespace orvane::test
