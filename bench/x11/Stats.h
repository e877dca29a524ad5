#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

// Nearest-rank percentile of samples in milliseconds; -1 without samples.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return -1;
    std::sort(samples.begin(), samples.end());
    std::size_t rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(samples.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, samples.size());
    return samples[rank - 1];
}

// The one line bench/x11-switch-latency reads: "LABEL samples=.. failures=..
// early=.. p50_ms=.. p99_ms=..".
inline void printLatency(const char* label, const std::vector<double>& samples, int failures, int early = 0)
{
    std::printf("%s samples=%zu failures=%d early=%d p50_ms=%.3f p99_ms=%.3f\n", label, samples.size(), failures,
                early, percentile(samples, 50), percentile(samples, 99));
}
