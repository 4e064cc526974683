#pragma once

#include <QLatin1String>

// Names of the history's columns that its readers look up (historyHeader() lists them all).
namespace historycolumn {

inline constexpr QLatin1String endedAt{"ended_at"};
inline constexpr QLatin1String status{"status"};
inline constexpr QLatin1String runFps{"run_fps"};
inline constexpr QLatin1String cpu{"cpu"};
inline constexpr QLatin1String graphics{"graphics"};
inline constexpr QLatin1String graphicsDriver{"graphics_driver"};
inline constexpr QLatin1String quillmarkVersion{"quillmark_version"};
// Written once launch options are recorded; read whenever a file has them.
inline constexpr QLatin1String launchWrapper{"launch_wrapper"};
inline constexpr QLatin1String environmentNames{"environment_names"};
// Frame-time figures, one value per run; empty for a job without frame times.
inline constexpr QLatin1String frameFps{"frame_fps"};
inline constexpr QLatin1String low1Fps{"low1_fps"};
inline constexpr QLatin1String low01Fps{"low01_fps"};
inline constexpr QLatin1String frameTimeSdMs{"frametime_sd_ms"};
inline constexpr QLatin1String slowFrames{"slow_frames"};
inline constexpr QLatin1String low1AverageFps{"low1_avg_fps"};
inline constexpr QLatin1String low01AverageFps{"low01_avg_fps"};
inline constexpr QLatin1String frameTimeCount{"frame_times"};
// The runs the mean and the statistics were taken over, counted from 1 ("2;3;4" with the
// first run left out as warm-up); empty for a failed job. A record without the column counts
// every run.
inline constexpr QLatin1String meanRuns{"mean_runs"};
// Whether a finished job's figures can be trusted: "steady", "noisy", "disturbed" or
// "not checked", why, and the spread of its counted runs in percent; empty for a failed job.
inline constexpr QLatin1String verdict{"verdict"};
inline constexpr QLatin1String verdictReason{"verdict_reason"};
inline constexpr QLatin1String spreadPercent{"spread_percent"};
// The note of a finished job ("steady after 4 runs (spread 1.2 %)").
inline constexpr QLatin1String finishNote{"finish_note"};
// Other programs' load per run, in cores; empty for a run that was not measured.
inline constexpr QLatin1String otherLoad{"other_load_cores"};
// What the check of the machine before the run found, the same for every job of a run.
inline constexpr QLatin1String machineNotes{"machine_notes"};
// When the attempt began (the job's files prepared, its game started) and how long it took
// to its end, in whole seconds.
inline constexpr QLatin1String startedAt{"started_at"};
inline constexpr QLatin1String durationSeconds{"duration_s"};
// The sensors' means over the counted runs, the runs that were throttled ("2;3") and the
// sensors that could not be read.
inline constexpr QLatin1String gpuClockMhz{"gpu_clock_mhz"};
inline constexpr QLatin1String gpuTempC{"gpu_temp_c"};
inline constexpr QLatin1String gpuPowerW{"gpu_power_w"};
inline constexpr QLatin1String cpuClockMhz{"cpu_clock_mhz"};
inline constexpr QLatin1String cpuTempC{"cpu_temp_c"};
inline constexpr QLatin1String throttledRuns{"throttled_runs"};
inline constexpr QLatin1String sensorNotes{"sensor_notes"};
// The name the machine was given for a lab's run; empty when none was.
inline constexpr QLatin1String machineName{"machine_name"};
// The software stack the game ran on (SoftwareStack): the Proton build and its version
// file's name, the prefix's DXVK version and whether its d3d12 is VKD3D-Proton's.
inline constexpr QLatin1String protonBuild{"proton_build"};
inline constexpr QLatin1String protonVersion{"proton_version"};
inline constexpr QLatin1String dxvkVersion{"dxvk_version"};
inline constexpr QLatin1String vkd3dProton{"vkd3d_proton"};
// The job's launch variant (LaunchVariant): the finder's name of how it started, its
// environment lines (";"-joined) and wrapper; all empty for a job started as usual. They are
// part of the job's settings: a variant is compared with its own earlier runs.
inline constexpr QLatin1String startsWith{"starts_with"};
inline constexpr QLatin1String variantEnvironment{"variant_environment"};
inline constexpr QLatin1String variantWrapper{"variant_wrapper"};
// The record's own id, unique to it: the run journal names the records it wrote by it, so
// that a run taken up after a crash neither writes a record twice nor loses one.
inline constexpr QLatin1String recordId{"record_id"};
// The MangoHud logs of the job's runs kept beside the history (frametimestore.h), relative to
// the history's folder and ";"-joined; empty for a job without kept frame times.
inline constexpr QLatin1String frameTimeFiles{"frame_time_files"};

} // namespace historycolumn
