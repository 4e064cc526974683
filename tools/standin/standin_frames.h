#pragma once

// The stand-in game's frame rates: a made-up cost model in which higher quality, more
// pixels and more anti-aliasing all cost frames, with a small repeatable spread per run.
#include <cstdint>
#include <map>
#include <string>

namespace standin {

// Frames in one pass of the timedemo; the play time of a run is this over its rate.
constexpr double TimedemoFrames = 2000.0;

struct RunResult
{
    double playTime;
    double averageFps;
};

class FrameModel
{
public:
    // settings: the console values of the configuration; seed: anything that identifies
    // the configuration, so the same file always plays the same way.
    FrameModel(const std::map<std::string, std::string> &settings, std::uint64_t seed);

    // The next run's result.
    RunResult nextRun();

    double baseFps() const { return base; }

private:
    double base;
    std::uint64_t state;
};

// The percentage of run `run` (from 1) in a comma-separated list such as "100,140,101": the
// run's rate is the model's times it. Runs past the list's end take its last value; 0 when the
// list is empty or the value is not a number.
double runRatePercent(const std::string &list, long long run);

// A 64-bit FNV-1a hash of the bytes.
std::uint64_t hashBytes(const std::string &bytes);

} // namespace standin
