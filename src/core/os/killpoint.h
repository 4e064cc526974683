#pragma once

// The steps of a job's end (and of a run's), where the tests kill the program as a power cut
// or a kill -9 would, to prove that what it left on the disk is taken up again whole. With
// QUILLMARK_KILL_AT=<step> in its environment the program ends at once, without a chance to
// write anything more, the first time it reaches the step; <step>:<n> the n-th time. Without
// it (as always outside the tests) reaching a step does nothing.
namespace killpoint {

void reached(const char *step);

// Ends the program at once (killpoint_linux.cpp, killpoint_win.cpp).
void killNow();

} // namespace killpoint
