/*
 * Derives a base frame rate by dividing 190 by three cost factors taken from the settings, then
 * varies it a little for each run. Settings are clamped before use, which keeps every factor
 * positive and the division valid. The generator state is the only thing that changes after
 * construction, so a result depends on the seed and on how many runs came before. The list and
 * hash helpers work independently of the model.
 */
#include "standin_frames.h"

#include "standin_config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace standin {

namespace {

const char *const QualityVariables[] = {"sys_spec_VolumetricEffects", "sys_spec_Texture",
                                        "sys_spec_ObjectDetail",      "sys_spec_Sound",
                                        "sys_spec_Shadows",           "sys_spec_Water",
                                        "sys_spec_Physics",           "sys_spec_Particles",
                                        "sys_spec_Shading",           "sys_spec_PostProcessing",
                                        "sys_spec_GameEffects"};

long long value(const std::map<std::string, std::string> &settings, const std::string &name,
                long long fallback)
{
    const auto found = settings.find(name);
    return found == settings.end() ? fallback : toNumber(found->second, fallback);
}

// 1.0 for all settings Low, rising with every step of every quality setting.
double qualityCost(const std::map<std::string, std::string> &settings)
{
    // Each of the eleven settings adds 0 to 3 steps, and a missing one counts as 3, adding 2. With
    // none set that is 22 steps and a cost of 1.88; all at 4 give 33 steps and 2.32.
    double steps = 0;
    for (const char *name : QualityVariables)
        steps += double(std::clamp(value(settings, name, 3), 1LL, 4LL) - 1);
    return 1.0 + 0.04 * steps;
}

// 1.0 at 1024 x 768, growing a little slower than the pixel count.
double resolutionCost(const std::map<std::string, std::string> &settings)
{
    const long long width = std::clamp(value(settings, "r_width", 1024), 320LL, 16384LL);
    const long long height = std::clamp(value(settings, "r_height", 768), 200LL, 16384LL);
    // With the exponent 0.7, twice the pixels cost about 1.62 times as much.
    return std::pow(double(width) * double(height) / (1024.0 * 768.0), 0.7);
}

// 1.0 without anti-aliasing; each extra sample and each quality step costs.
double antialiasCost(const std::map<std::string, std::string> &settings)
{
    if (value(settings, "r_FSAA", 0) <= 0)
        return 1.0;
    // A missing sample count is raised to 1 and adds nothing. Four samples at quality 2 cost 1 +
    // 0.36 + 0.02 = 1.38.
    const long long samples = std::clamp(value(settings, "r_FSAA_samples", 0), 1LL, 32LL);
    const long long quality = std::clamp(value(settings, "r_FSAA_quality", 0), 0LL, 64LL);
    return 1.0 + 0.12 * double(samples - 1) + 0.01 * double(quality);
}

} // namespace

FrameModel::FrameModel(const std::map<std::string, std::string> &settings, std::uint64_t seed)
    : base(190.0 / (qualityCost(settings) * resolutionCost(settings) * antialiasCost(settings))),
      state(seed | 1)
{}

RunResult FrameModel::nextRun()
{
    // xorshift64: a spread of +-1 % that repeats for the same configuration.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Dropping 11 bits leaves 53, which a double holds exactly, so the quotient cannot round up to
    // 1.
    const double unit = double(state >> 11) / double(1ULL << 53); // [0, 1)
    const double fps = base * (0.99 + 0.02 * unit);
    return {TimedemoFrames / fps, fps};
}

double runRatePercent(const std::string &list, long long run)
{
    std::string value;
    std::size_t start = 0;
    for (long long i = 1; start <= list.size(); ++i) {
        // The last entry ends at the list's size, which stops the loop with its value kept. In
        // "100,140,101" run 2 reads "140" from position 4 to 7, and run 5 stops at "101".
        const std::size_t comma = std::min(list.find(',', start), list.size());
        value = list.substr(start, comma - start);
        if (i == run || comma == list.size())
            break;
        start = comma + 1;
    }
    char *end = nullptr;
    const double percent = std::strtod(value.c_str(), &end);
    return end != value.c_str() && percent > 0 ? percent : 0;
}

std::uint64_t hashBytes(const std::string &bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : bytes) {
        // Without the cast a negative char would be sign-extended and flip the upper bits of the
        // hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace standin
