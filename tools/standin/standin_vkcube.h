#pragma once

// A run that draws real frames: vkcube as a child, presenting through Vulkan.
namespace standin {

// Runs "vkcube --c frames" and returns the run's play time in seconds: from one frame
// before its first present (read back from the frame-time layer's file, when the
// environment names one) to now, as a game counts its timedemo from its first frame; without
// the file, the child's whole lifetime. A negative value when vkcube failed.
double vkcubeRun(long long frames);

} // namespace standin
