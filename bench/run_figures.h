// The figures of a benchmark's runs: the time one step takes, and the median, the
// best and the worst of what a set of runs measured (milliseconds, bytes).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The milliseconds step() takes, by the steady clock.
template <class Step>
double msOf(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Less is better for every figure measured here.
template <class T>
struct Spread {
    T median;  // of an even count of runs, the upper of the middle two
    T best;
    T worst;
};

// At least one run.
template <class T>
Spread<T> spreadOf(std::vector<T> runs) {
    std::sort(runs.begin(), runs.end());
    return {runs[runs.size() / 2], runs.front(), runs.back()};
}
