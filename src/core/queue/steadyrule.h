#pragma once

// How long a job runs: its own run count, or on until its runs agree. The spread of a job's
// runs is the sample standard deviation of their average frame rates over their mean, in
// percent; a job that runs until steady stops once that is at or under the threshold, and
// after the maximum at the latest.
#include <algorithm>
#include <cmath>

constexpr double MinSteadyThreshold = 0.1;
constexpr double MaxSteadyThreshold = 50.0;
constexpr int MaxSteadyRuns = 100;

struct SteadyRule
{
    static constexpr double DefaultThresholdPercent = 3.0;
    static constexpr int DefaultMaxRuns = 10;

    bool untilSteady = false; // run on until the spread is at or under the threshold
    double thresholdPercent = DefaultThresholdPercent;
    int maxRuns = DefaultMaxRuns; // the most runs a job gets while it is not steady

    // The same rule with its values in range.
    SteadyRule normalized() const
    {
        SteadyRule rule = *this;
        if (!std::isfinite(rule.thresholdPercent))
            rule.thresholdPercent = DefaultThresholdPercent;
        rule.thresholdPercent =
            std::clamp(rule.thresholdPercent, MinSteadyThreshold, MaxSteadyThreshold);
        rule.maxRuns = std::clamp(rule.maxRuns, 2, MaxSteadyRuns);
        return rule;
    }

    bool operator==(const SteadyRule &other) const
    {
        return untilSteady == other.untilSteady && thresholdPercent == other.thresholdPercent &&
               maxRuns == other.maxRuns;
    }
};
