#!/usr/bin/env python3
"""The OpenGL capture's cost per frame: tools/glframes (GLX, linked against libGL) on Mesa's
software renderer in a private Xvfb display, without and with the capture preloaded and
recording, in turns, several rounds.

    gl_cost.py BUILD_DIR [--brief]

Prints key=value lines. As for the Vulkan layer (../vklayer/layer_cost.py), each round runs a
short and a long count of frames with and without the capture; a round's frame time is the
difference of the wall times over the difference of the frame counts, so that start-up and the
capture's loading fall out; the same with the CPU time of all the program's threads. The
figures are the medians over the rounds.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vklayer"))
from layer_cost import side_by_side, start_xvfb  # noqa: E402


def run_frames(build, env, frames):
    began = time.monotonic()
    program = subprocess.Popen([os.path.join(build, "tools", "glframes"), "--api", "glx",
                                "--lookup", "linked", "--frames", str(frames)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(program.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("glframes failed: %d" % os.waitstatus_to_exitcode(status))
    return ((time.monotonic() - began) * 1000, (usage.ru_utime + usage.ru_stime) * 1000)


def measure(build, brief):
    base = tempfile.mkdtemp(prefix="quillmark-glcapture-")
    xvfb, display = start_xvfb()
    preload = os.path.join(build, "capture", "$LIB", "libquillmark_glcapture.so")
    try:
        plain = {k: v for k, v in os.environ.items()
                 if not k.startswith("QUILLMARK_FRAMETIMES") and k != "LD_PRELOAD"}
        plain.update(DISPLAY=display)
        return side_by_side(
            lambda env, frames: run_frames(build, env, frames), plain,
            lambda path: dict(plain, QUILLMARK_FRAMETIMES="1", QUILLMARK_FRAMETIMES_FILE=path,
                              LD_PRELOAD=preload),
            (20, 80, 1) if brief else (200, 1400, 9), base, "the capture")
    finally:
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", base], check=False)


if __name__ == "__main__":
    for key, value in measure(sys.argv[1], "--brief" in sys.argv[2:]).items():
        print("%s=%s" % (key, value))
