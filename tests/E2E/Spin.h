#pragma once

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace orvane::testing {

// Runs the Qt loop (and so Orvane) until `predicate` holds or `timeoutMs`
// passes. Each turn blocks as the application's loop does, so work done just
// before the loop sleeps runs here too. Every wait of the end-to-end tests
// and benchmarks is bounded by one of these.
template <typename Predicate>
bool spinUntil(Predicate predicate, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace orvane::testing
