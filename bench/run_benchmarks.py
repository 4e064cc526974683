#!/usr/bin/env python3
"""Runs every benchmark of the build and prints one table: figure, measured, floor or goal,
ratio and verdict. Side-by-side figures are taken in the same run; times are medians.

    run_benchmarks.py BUILD_DIR [--brief]

--brief runs each benchmark once, quickly, so that it cannot rot (CI).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "vklayer"))
import layer_cost  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "glcapture"))
import gl_cost  # noqa: E402


def run(command, env=None, capture=True):
    result = subprocess.run(command, env=env, check=True, text=True,
                            stdout=subprocess.PIPE if capture else None)
    return result.stdout


def key_values(text):
    values = {}
    for line in text.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


def google_benchmark(binary, brief, out, interleave=False):
    flags = ["--benchmark_min_time=0.01", "--benchmark_repetitions=1"] if brief else [
        "--benchmark_min_time=1", "--benchmark_repetitions=5",
        "--benchmark_report_aggregates_only=true"]
    # Side-by-side figures in turns, so that a change in the machine's load hits both.
    if interleave and not brief:
        flags.append("--benchmark_enable_random_interleaving=true")
    run([binary, "--benchmark_out=" + out, "--benchmark_out_format=json"] + flags)
    with open(out) as file:
        rows = json.load(file)["benchmarks"]
    # The median of the repetitions, or the only run.
    picked = {}
    for row in rows:
        if row.get("run_type") == "aggregate" and row.get("aggregate_name") != "median":
            continue
        picked[row["run_name"]] = row
    return picked


def private_env(base):
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(base, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def startup(bench, brief, base):
    env = private_env(base)
    bare = os.path.join(bench, "bench-bare-window")
    window = os.path.join(bench, "bench-window-startup")
    out = os.path.join(base, "startup.json")
    runs = ["--runs", "2", "--warmup", "0"] if brief else ["--runs", "30", "--warmup", "3"]
    run(["hyperfine", "--style", "none", "--shell=none", "--export-json", out] + runs
        + [bare, window, bare + " --label"], env=env)
    with open(out) as file:
        results = json.load(file)["results"]
    times = [r["median"] * 1000 for r in results]
    # Peak memory, the two programs in turns.
    peaks = ([], [], [])
    for _ in range(1 if brief else 10):
        for index, program in enumerate(([bare], [window], [bare, "--label"])):
            text = subprocess.run(["/usr/bin/time", "-f", "peak_kb=%M"] + program, env=env,
                                  check=True, text=True, stderr=subprocess.PIPE).stderr
            peaks[index].append(int(key_values(text)["peak_kb"]))
    return times, [statistics.median(p) / 1024 for p in peaks]


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, measured, floor, ratio, passed):
        verdict = "-" if passed is None else ("meets" if passed else "MISSES")
        self.rows.append((figure, measured, floor, ratio, verdict))

    def print(self):
        header = ("figure", "measured", "floor / goal", "ratio", "verdict")
        print("| " + " | ".join(header) + " |")
        print("|" + "|".join("---" for _ in header) + "|")
        for row in self.rows:
            print("| " + " | ".join(row) + " |")


def main():
    build = sys.argv[1]
    brief = "--brief" in sys.argv[2:]
    bench = os.path.join(build, "bench")
    base = tempfile.mkdtemp(prefix="quillmark-bench-")
    table = Table()

    # Process search, one tick, against the floor in the same binary.
    search = google_benchmark(os.path.join(bench, "bench-search"), brief,
                              os.path.join(base, "search.json"))
    sizes = []
    for name, row in sorted(search.items(), key=lambda item: item[1]["processes"]):
        extra = int(name.split("extra:")[1].split("/")[0])
        sizes.append((extra, row))
        ratio = row["search_ms"] / row["floor_ms"]
        table.add("process search, %d extra (%d in all)" % (extra, row["processes"]),
                  "%.2f ms" % row["search_ms"], "floor %.2f ms; goal <= 1.3x" % row["floor_ms"],
                  "%.2f" % ratio, ratio <= 1.3)
    small, large = sizes[0][1], sizes[-1][1]
    search_growth = large["search_ms"] / small["search_ms"]
    floor_growth = large["floor_ms"] / small["floor_ms"]
    table.add("process search growth, %d to %d processes" % (small["processes"], large["processes"]),
              "x%.1f (%.1f to %.1f us/process)" % (search_growth,
                                                   1000 * small["search_ms"] / small["processes"],
                                                   1000 * large["search_ms"] / large["processes"]),
              "floor x%.1f; goal linear: <= 1.3x the floor's growth" % floor_growth,
              "%.2f" % (search_growth / floor_growth), search_growth / floor_growth <= 1.3)
    for extra, row in sizes:
        if extra == 1000:
            table.add("floor that reads each name file too, %d extra" % extra,
                      "%.2f ms" % row["floor_with_names_ms"], "floor %.2f ms (reference)" %
                      row["floor_ms"], "%.2f" % (row["floor_with_names_ms"] / row["floor_ms"]),
                      None)

    # Idle cost.
    seconds = 3 if brief else 60
    idle = key_values(run([os.path.join(bench, "bench-idle"), os.path.join(build, "src", "quillmark"),
                           str(seconds), "1000"]))
    ratio = float(idle["ratio"])
    table.add("idle cost, window open %d s, %s processes" % (seconds, idle["processes"]),
              "%.0f ms CPU" % float(idle["program_cpu_ms"]),
              "%d floor searches %.0f ms CPU; goal <= 1.3x" % (seconds, float(idle["floor_cpu_ms"])),
              "%.2f" % ratio, ratio <= 1.3)

    # Sensors: one reading of a fake AMD machine's, against plain reads of the same files;
    # and the idle window with "Record sensors" on against off, in turns.
    sensors = google_benchmark(os.path.join(bench, "bench-sensors"), brief,
                               os.path.join(base, "sensors.json"), interleave=True)
    reader_us = sensors["sensorReader"]["cpu_time"]  # the unit is us
    floor_us = sensors["plainReadFloor"]["cpu_time"]
    table.add("one reading of 11 sensors (12 sysfs files and /proc/stat)",
              "%.1f us CPU" % reader_us, "plain pread() of the files %.1f us; goal <= 1.3x" %
              floor_us, "%.2f" % (reader_us / floor_us), reader_us / floor_us <= 1.3)
    turns, seconds = (1, 3) if brief else (3, 20)
    cpu = {"true": 0.0, "false": 0.0}
    for _ in range(turns):
        for setting in ("true", "false"):
            cpu[setting] += float(key_values(run([
                os.path.join(bench, "bench-idle"), os.path.join(build, "src", "quillmark"),
                str(seconds), "0", "recordSensors=" + setting]))["program_cpu_ms"])
    ratio = cpu["true"] / cpu["false"]
    table.add("idle window %d x %d s, Record sensors on" % (turns, seconds),
              "%.0f ms CPU" % cpu["true"], "off %.0f ms CPU; goal <= 1.05x" % cpu["false"],
              "%.2f" % ratio, ratio <= 1.05)

    # The window during a run, and the launch after a job with a long queue.
    window = key_values(run([os.path.join(bench, "bench-run")] + (["--brief"] if brief else [])))
    stall = float(window["stall_run_ms_median"])
    table.add("longest stall of the window during a run",
              "%.1f ms (worst %.1f)" % (stall, float(window["stall_run_ms_max"])),
              "idle window %.1f ms; goal < 50 ms" % float(window["stall_quiet_ms_median"]),
              "%.2f" % (stall / float(window["stall_quiet_ms_median"])), stall < 50)
    # The launch after a job, with 300 and with 10,000 rows above the next queued one.
    launch = key_values(run([os.path.join(bench, "bench-launch-latency")] +
                            (["--brief"] if brief else [])))
    for rows in (300, 10000):
        latency = float(launch["launch_latency_%d_ms_median" % rows])
        table.add("launch latency, %s rows above the next queued" % "{:,}".format(rows),
                  "%.1f ms (worst %.1f)" % (latency,
                                            float(launch["launch_latency_%d_ms_max" % rows])),
                  "goal < 50 ms, the same at 300 and 10,000 rows", "-", latency < 50)

    # Start-up against a bare Qt program that shows one label (its fonts loaded, as any
    # window with text needs them); the empty window is the reference.
    times, peaks = startup(bench, brief, base)
    table.add("start-up to the window shown", "%.1f ms" % times[1],
              "window with one label %.1f ms; goal <= 1.5x" % times[2],
              "%.2f" % (times[1] / times[2]), times[1] / times[2] <= 1.5)
    table.add("start-up peak memory", "%.1f MiB" % peaks[1],
              "window with one label %.1f MiB; goal <= 1.2x" % peaks[2],
              "%.2f" % (peaks[1] / peaks[2]), peaks[1] / peaks[2] <= 1.2)
    table.add("start-up of an empty bare window (reference)", "%.1f ms, %.1f MiB" %
              (times[0], peaks[0]), "-", "-", None)

    # Result log.
    log = google_benchmark(os.path.join(bench, "bench-resultlog"), brief,
                           os.path.join(base, "resultlog.json"))
    row = next(iter(log.values()))
    parse_ms = row["real_time"]  # the unit is ms
    table.add("result log of 10 000 result lines", "%.2f ms" % parse_ms, "goal < 20 ms", "-",
              parse_ms < 20)

    # Filling the runner's queue: the cost grows with the jobs, not with their square. 10 000
    # jobs fit the processor's caches and 100 000 do not, so growth is judged from 100 000 to
    # 200 000; the goals of the two rows are 100 ms per 10 000 jobs.
    fill = google_benchmark(os.path.join(bench, "bench-queuefill"), brief,
                            os.path.join(base, "queuefill.json"))
    for way, name in (("fillInOneStep", "in one step, as the runner fills it"),
                      ("fillOneByOne", "one job at a time, as \"Add to queue\" adds")):
        times = {jobs: fill["%s/jobs:%d" % (way, jobs)]["real_time"]
                 for jobs in (10000, 100000, 200000)}
        for jobs, goal in ((10000, 100), (100000, 1000)):
            table.add("runner's queue filled with %s jobs, %s" % ("{:,}".format(jobs).replace(
                ",", " "), name), "%.1f ms" % times[jobs], "goal < %d ms" % goal, "-",
                times[jobs] < goal)
        growth = times[200000] / times[100000]
        table.add("growth of that fill from 100 000 to 200 000 jobs, %s" % name,
                  "x%.2f" % growth, "goal linear: <= 2.5x", "%.2f" % growth, growth <= 2.5)

    # The frame-time layer: vkcube with and without it, and its own work per present.
    cost = layer_cost.measure(build, brief)
    ratio = cost["with_ms"] / cost["without_ms"]
    table.add("vkcube frame time with the frame-time layer, %d rounds of %s frames" %
              (cost["rounds"], cost["frames"]), "%.3f ms" % cost["with_ms"],
              "without the layer %.3f ms; goal <= 1.01x" % cost["without_ms"], "%.3f" % ratio,
              ratio <= 1.01)
    table.add("vkcube CPU time per frame with the layer (reference)",
              "%.3f ms" % cost["cpu_with_ms"], "without the layer %.3f ms" % cost["cpu_without_ms"],
              "%.3f" % (cost["cpu_with_ms"] / cost["cpu_without_ms"]), None)
    record = google_benchmark(os.path.join(bench, "bench-layer-record"), brief,
                              os.path.join(base, "record.json"))
    per_present = 1e9 / next(iter(record.values()))["items_per_second"]  # ns
    table.add("the layer's own work per present (reference)", "%.1f ns" % per_present,
              "median presented frame %.2f ms" % cost["presented_ms"],
              "%.6f" % (per_present / 1e6 / cost["presented_ms"]), None)
    # The OpenGL capture: a GLX program with and without it, and its own work per swap.
    gl = gl_cost.measure(build, brief)
    ratio = gl["with_ms"] / gl["without_ms"]
    table.add("GLX program frame time with the OpenGL capture, %d rounds of %s frames" %
              (gl["rounds"], gl["frames"]), "%.3f ms" % gl["with_ms"],
              "without the capture %.3f ms; goal <= 1.01x" % gl["without_ms"], "%.3f" % ratio,
              ratio <= 1.01)
    table.add("GLX program CPU time per frame with the capture (reference)",
              "%.3f ms" % gl["cpu_with_ms"], "without the capture %.3f ms" % gl["cpu_without_ms"],
              "%.3f" % (gl["cpu_with_ms"] / gl["cpu_without_ms"]), None)
    swap = google_benchmark(os.path.join(bench, "bench-glcapture-swap"), brief,
                            os.path.join(base, "glswap.json"))
    per_swap = 1e9 / next(iter(swap.values()))["items_per_second"]  # ns
    table.add("the OpenGL capture's own work per swap", "%.1f ns" % per_swap,
              "goal < 1000 ns; median swapped frame %.2f ms" % gl["presented_ms"],
              "%.4f" % (per_swap / 1000), per_swap < 1000)
    # History read for baselines, against reading the file's bytes alone.
    history = google_benchmark(os.path.join(bench, "bench-history"), brief,
                               os.path.join(base, "history.json"))
    by_name = {name.split("/")[0]: row for name, row in history.items()}
    baselines_ms = by_name["readHistoryForBaselines"]["real_time"]  # the unit is ms
    floor_ms = by_name["readFileOnly"]["real_time"]
    table.add("history of 100 000 records read for baselines", "%.0f ms" % baselines_ms,
              "file read alone %.0f ms; goal <= 2x" % floor_ms,
              "%.2f" % (baselines_ms / floor_ms), baselines_ms / floor_ms <= 2.0)
    table.add("history of 100 000 records parsed, in memory (reference)",
              "%.1f ms" % by_name["readHistory"]["real_time"], "-", "-", None)

    # Steam's KeyValues: a long line costs what short ones do.
    kv = google_benchmark(os.path.join(bench, "bench-keyvalues"), brief,
                          os.path.join(base, "keyvalues.json"))
    one_line_ms = kv["oneLine"]["real_time"]  # the unit is ms
    lines_ms = kv["lineBreaks"]["real_time"]
    table.add("8 MB Steam library list with conditionals, on one line", "%.0f ms" % one_line_ms,
              "the same with line breaks %.0f ms; goal <= 1.5x" % lines_ms,
              "%.2f" % (one_line_ms / lines_ms), one_line_ms / lines_ms <= 1.5)

    # The queue's commands on a 10 000-row queue in the window. The verdict is taken on the
    # processor time the program spent: on a shared machine the clock also counts the others'.
    queue = key_values(run([os.path.join(bench, "bench-queue")] + (["--brief"] if brief else []),
                           env=private_env(os.path.join(base, "queue"))))
    rows = "on a %s-row queue" % queue["rows"]
    for key, command in (("add", '"Add to queue" ' + rows),
                         ("remove_first", '"Clear selected" (first row) ' + rows),
                         ("toggle", '"Toggle status" ' + rows),
                         ("requeue_all", '"Requeue all" ' + rows),
                         ("clear_all", '"Clear all" ' + rows),
                         ("load", '"Load queue..." of %s jobs, empty queue' % queue["rows"])):
        cpu = float(queue[key + "_cpu_ms_median"])
        table.add(command,
                  "%.1f ms processor, %.1f ms clock (worst %.1f)" % (
                      cpu, float(queue[key + "_ms_median"]), float(queue[key + "_ms_max"])),
                  "goal < 100 ms", "-", cpu < 100)
    table.add("queue file of 10 000 jobs read, no rows (reference)",
              "%.1f ms processor" % float(queue["read_cpu_ms_median"]), "-", "-", None)
    # The shareable report of a long night, from the queue table to the file.
    report = key_values(run([os.path.join(bench, "bench-report")] + (["--brief"] if brief else [])))
    # Judged on the CPU time: on the shared machine the wall time is mostly the wait for a core.
    report_cpu_ms = float(report["report_cpu_ms_median"])
    table.add("report of %s jobs x %s runs of %s frames, written" % (report["jobs"], report["runs"],
                                                                      report["frames"]),
              "%.0f ms CPU (wall %.0f, worst %.0f)" % (report_cpu_ms,
                                                       float(report["report_ms_median"]),
                                                       float(report["report_ms_max"])),
              "goal < 1000 ms", "-", report_cpu_ms < 1000)
    report_mb = int(report["report_bytes"]) / 1e6
    table.add("size of that report", "%.2f MB" % report_mb, "goal < 2 MB", "-", report_mb < 2)

    # The lab report of a large lab, read from disk and written, in a process of its own.
    lab_dir = os.path.join(base, "lab")
    run([os.path.join(bench, "bench-labreport"), "--make", lab_dir])
    lab = key_values(run([os.path.join(bench, "bench-labreport"), "--report", lab_dir]))
    lab_ms = float(lab["lab_ms"])
    table.add("lab report of %s records across %s machines" % (lab["records"], lab["machines"]),
              "%.0f ms (CPU %.0f ms)" % (lab_ms, float(lab["lab_cpu_ms"])), "goal < 2000 ms",
              "-", lab_ms < 2000)
    lab_mib = float(lab["peak_mib"])
    table.add("peak memory of that lab report", "%.0f MiB" % lab_mib, "goal < 300 MiB", "-",
              lab_mib < 300)

    subprocess.run(["rm", "-rf", base], check=False)
    print()
    table.print()


if __name__ == "__main__":
    main()
