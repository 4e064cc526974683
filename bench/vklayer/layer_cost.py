#!/usr/bin/env python3
"""The frame-time layer's cost per present: vkcube on the lavapipe driver in a private Xvfb
display, without and with the layer recording, in turns, several rounds.

    layer_cost.py BUILD_DIR [--brief]

Prints key=value lines. Each round runs vkcube for a short and a long count of frames, with and
without the layer; the frame time of a round is the difference of the two wall times over the
difference of the frame counts, so that vkcube's start-up and the layer's loading (paid once,
not per present) fall out; the same is done with the CPU time of all of vkcube's threads (the
layer's writer among them), which other programs on the machine disturb far less than the wall
time. The figures are the medians over the rounds.
"""
import glob
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time


def lavapipe():
    found = sorted(glob.glob("/usr/share/vulkan/icd.d/lvp_icd*.json"))
    if not found:
        sys.exit("lavapipe (mesa-vulkan-drivers) is missing")
    # Every architecture's: the loader takes the one that fits the program.
    return ":".join(found)


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen",
                             "0", "640x480x24"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        display = numbers.readline().strip()
    return xvfb, ":" + display


def presents(path):
    """The timestamps in the layer's file (whole blocks of one process)."""
    with open(path, "rb") as file:
        data = file.read()
    values, offset = [], 0
    while offset + 24 <= len(data):
        count = struct.unpack_from("<I", data, offset + 8)[0]
        values += struct.unpack_from("<%dQ" % count, data, offset + 24)
        offset += 24 + 8 * count
    return sorted(values)


def run_cube(env, frames):
    """The wall time and the CPU time (all of vkcube's threads, lavapipe's renderers among
    them) of one run, in ms."""
    began = time.monotonic()
    cube = subprocess.Popen(["vkcube", "--c", str(frames)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(cube.pid, 0)
    cube.returncode = os.waitstatus_to_exitcode(status)
    if cube.returncode != 0:
        sys.exit("vkcube failed: %d" % cube.returncode)
    return ((time.monotonic() - began) * 1000, (usage.ru_utime + usage.ru_stime) * 1000)


def side_by_side(run, plain, recording, frame_counts, base, what):
    """Runs `run(env, frames)` for a short and a long count of frames, without and with the
    recorder (`recording(path)` gives the environment that records into path), in turns, over
    the rounds; checks that every frame was recorded; and gives the medians of the per-frame
    wall and CPU times and of the recorded frames' median gap."""
    short, long, rounds = frame_counts
    without, with_recorder, cpu_without, cpu_with, presented = [], [], [], [], []
    run(plain, 10)  # warm the caches
    for index in range(rounds):
        walls = {}
        runs = [(on, frames) for frames in (short, long) for on in (False, True)]
        for on, frames in (runs if index % 2 == 0 else reversed(runs)):
            env = plain
            if on:
                path = os.path.join(base, "round%d-%d.qmft" % (index, frames))
                env = recording(path)
            walls[on, frames] = run(env, frames)
            if on:
                stamps = presents(path)
                if len(stamps) != frames:
                    sys.exit("%s recorded %d of %d frames" % (what, len(stamps), frames))
                if frames == long:
                    presented.append(statistics.median(
                        (b - a) / 1e6 for a, b in zip(stamps, stamps[1:])))
        for on, times, cpu in ((False, without, cpu_without), (True, with_recorder, cpu_with)):
            times.append((walls[on, long][0] - walls[on, short][0]) / (long - short))
            cpu.append((walls[on, long][1] - walls[on, short][1]) / (long - short))
    return {"frames": "%d-%d" % (short, long), "rounds": rounds,
            "without_ms": statistics.median(without), "with_ms": statistics.median(with_recorder),
            "cpu_without_ms": statistics.median(cpu_without),
            "cpu_with_ms": statistics.median(cpu_with),
            "presented_ms": statistics.median(presented)}


def measure(build, brief):
    base = tempfile.mkdtemp(prefix="quillmark-layer-")
    xvfb, display = start_xvfb()
    try:
        icd = lavapipe()
        plain = {k: v for k, v in os.environ.items()
                 if not k.startswith(("VK_", "QUILLMARK_FRAMETIMES"))}
        plain.update(DISPLAY=display, VK_ICD_FILENAMES=icd, VK_DRIVER_FILES=icd,
                     XDG_DATA_DIRS=os.path.join(build, "src", "vklayer")
                     + ":/usr/local/share:/usr/share")
        return side_by_side(
            run_cube, plain,
            lambda path: dict(plain, QUILLMARK_FRAMETIMES="1", QUILLMARK_FRAMETIMES_FILE=path),
            (20, 80, 1) if brief else (100, 700, 9), base, "the layer")
    finally:
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", base], check=False)


if __name__ == "__main__":
    for key, value in measure(sys.argv[1], "--brief" in sys.argv[2:]).items():
        print("%s=%s" % (key, value))
