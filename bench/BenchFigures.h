#pragma once
// Timing of interleaved rounds, and the report that prints every figure on a
// line of its own with its target.

#include <functional>
#include <string>
#include <vector>

namespace wavenest::bench {

double millisecondsOf(const std::function<void()>& work);
double median(std::vector<double> values);

// One timed step of a round; prepare runs untimed just before it.
struct Step {
    std::function<void()> work;
    std::function<void()> prepare = {};
};

// Medians over the rounds: the time of each step, and for each step after
// the first the ratio of the first step's time to its time, taken round by
// round, so that the machine's drift during the run cancels out.
struct Rounds {
    std::vector<double> milliseconds;
    std::vector<double> ratios; // ratios[0] is 1
};
Rounds timeRounds(int rounds, const std::vector<Step>& steps);

// The figures and their targets.
class Report {
public:
    // A ratio that must stay at or below target.
    void Ratio(const std::string& label, double ratio, double target, const std::string& detail);
    // A time that must stay below target.
    void Milliseconds(const std::string& label, double ms, double target, const std::string& detail = {});
    // A figure without a target of its own, printed for comparison.
    void Info(const std::string& label, const std::string& value, const std::string& detail = {});
    // Prints how many figures hold; true when all of them do.
    bool Summary() const;

private:
    void Line(const std::string& label, const std::string& value, const std::string& target, bool holds,
              const std::string& detail);
    int figures_ = 0;
    int holding_ = 0;
};

std::string fixed(double value, int decimals = 1);

} // namespace wavenest::bench
