// Timing of interleaved rounds and the report of figures against targets.
#include "BenchFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace wavenest::bench {

// Times pieces of work and prints the results against their targets. timeRounds runs the steps in
// turn, round after round, and reduces their times and ratios to medians, so a single slow round
// has little weight. Callers pass such medians to Report, whose Ratio and Milliseconds judge them
// and go through Line, which keeps the counts that Summary compares.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double millisecondsOf(const std::function<void()>& work)
{
    // A steady clock never jumps when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Rounds timeRounds(int rounds, const std::vector<Step>& steps)
{
    std::vector<std::vector<double>> times(steps.size());
    std::vector<std::vector<double>> ratios(steps.size());
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> round;
        for (const Step& step : steps) {
            if (step.prepare)
                step.prepare();
            round.push_back(millisecondsOf(step.work));
        }
        for (std::size_t s = 0; s < steps.size(); ++s) {
            times[s].push_back(round[s]);
            // Above 1 means faster than the first step: 30 ms against 12 ms gives 2.5. A time of
            // zero gives 0 in place of a division by zero.
            ratios[s].push_back(round[s] > 0 ? round[0] / round[s] : 0);
        }
    }
    Rounds result;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        result.milliseconds.push_back(median(times[s]));
        result.ratios.push_back(median(ratios[s]));
    }
    return result;
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void Report::Line(const std::string& label, const std::string& value, const std::string& target, bool holds,
                  const std::string& detail)
{
    std::printf("%-62s %10s   %-22s %-6s %s\n", label.c_str(), value.c_str(), target.c_str(),
                holds ? "holds" : "MISSED", detail.c_str());
    // Flushed at once, so the line is out even if a later group aborts.
    std::fflush(stdout);
    ++figures_;
    if (holds)
        ++holding_;
}

void Report::Ratio(const std::string& label, double ratio, double target, const std::string& detail)
{
    // Judged unrounded: 2.004 against 2.0 prints as "2.00x" and misses.
    Line(label, fixed(ratio, 2) + "x", "target at most " + fixed(target, 1) + "x", ratio <= target, detail);
}

void Report::Milliseconds(const std::string& label, double ms, double target, const std::string& detail)
{
    // Unlike a ratio, a time equal to its target misses.
    Line(label, fixed(ms) + " ms", "target under " + fixed(target, 0) + " ms", ms < target, detail);
}

// Leaves the counts alone. Its 29-wide column spans Line's target and verdict (22 + 1 + 6), so the
// details align.
void Report::Info(const std::string& label, const std::string& value, const std::string& detail)
{
    std::printf("%-62s %10s   %-29s %s\n", label.c_str(), value.c_str(), "no target", detail.c_str());
    std::fflush(stdout);
}

bool Report::Summary() const
{
    std::printf("%d of %d figures hold their targets\n", holding_, figures_);
    // Also true when nothing was judged.
    return holding_ == figures_;
}

} // namespace wavenest::bench
