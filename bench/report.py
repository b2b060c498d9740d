# SPDX-License-Identifier: GPL-3.0-or-later
"""The table of bench/report: each figure beside its reference, from Google Benchmark's JSON."""
import json
import os
import platform
import sys
import time

# Program, figure, reference, budget (the largest ratio allowed; None where none is set), and
# optionally the counter compared instead of the time (peak_KiB: the largest resident set), and
# the reference's own counter where it is another (the share picture's peak beside its bytes).
# A new benchmark adds its rows here.
PAIRS = [
    ("bench_first_web_page", "BM_FirstWebPage", "BM_ReferenceBareWebView", None),
    ("bench_first_web_page", "BM_FirstWebPage", "BM_ReferenceBareWebView", None, "peak_KiB"),
    ("bench_first_web_page", "BM_FirstWebPageXvfb", "BM_ReferenceBareWebViewXvfb", None),
    ("bench_first_web_page", "BM_FirstWebPageXvfb", "BM_ReferenceBareWebViewXvfb", None,
     "peak_KiB"),
    ("bench_dataset_load", "BM_KZORModelLoad", "BM_ReferenceSimdjsonParse", None),
    ("bench_lookup", "BM_QelvoLookupText", "BM_ReferenceLookupLines", 1.5),
    ("bench_lookup", "BM_QelvoLookupOneLine", "BM_ReferenceLookupOneLine", 1.5),
    ("bench_lookup", "BM_QelvoLookupJson", "BM_ReferenceLookupLines", None),
    ("bench_lookup", "BM_QelvoLookupEmpty", "BM_ReferenceLookupEmpty", None),
    ("bench_grapheme_split", "BM_MatcherLongText", "BM_ReferenceIcuLongText", None),
    ("bench_grapheme_split", "BM_MatcherShortTexts", "BM_ReferenceIcuShortTexts", None),
    ("bench_word_rows", "BM_OpenAndScrollWordRows", "BM_ReferenceOpenAndScrollPlainRows", None),
    ("bench_word_rows", "BM_PaintScreenWordRows", "BM_ReferencePaintScreenPlainRows", None),
    ("bench_strokes", "BM_DecodeCharacter", "BM_ReferencePaintDetailRow", None),
    ("bench_strokes", "BM_DrawFrame300", "BM_ReferencePaintDetailRow", None),
    ("bench_share_picture", "BM_SharePicture", "BM_ReferencePaintRowsOnScreen", 1.5),
    ("bench_share_picture", "BM_SharePicture", "BM_SharePicture", 1.2, "peak_MB", "picture_MB"),
    ("bench_reverse_lookup", "BM_FirstReverseLookup/1", "BM_DatasetLoad", None),
    ("bench_reverse_lookup", "BM_FirstReverseLookup/0", "BM_DatasetLoad", None),
    ("bench_reverse_lookup", "BM_LaterReverseLookup/0", "BM_DatasetLoad", None),
    ("bench_reverse_lookup", "BM_LaterReverseLookup/3", "BM_DatasetLoad", None),
    ("bench_search_reload", "BM_PasteAndPaintSearchRows/10000", "BM_ReferenceModelLookups/10000",
     None),
    # The longest text the field takes beside 10,000 characters: linear is 3.28.
    ("bench_search_reload", "BM_PasteAndPaintSearchRows/32767",
     "BM_PasteAndPaintSearchRows/10000", 3.6),
    ("bench_input_lines", "BM_InputLinesLongLine/40", "BM_ReferenceReadAndFindLineEnd/40", 2.0),
    ("bench_input_lines", "BM_InputLinesLongLine/60", "BM_ReferenceReadAndFindLineEnd/60", 2.0),
    ("bench_practice", "BM_NextCardAndRecord", "BM_ReferenceOneMillisecond", 1.0),
    ("bench_practice", "BM_ScheduleFileLoad", "BM_ReferenceDatasetLoad", 1.5, "ns_per_KiB"),
    ("bench_split", "BM_SplitFileLoad", "BM_ReferenceDatasetLoad", 1.0),
    ("bench_split", "BM_FindSplit", "BM_ReferenceFiftyMicroseconds", 1.0),
]

# Figures measured in pairs with their reference (bench/ChildRun.h, startPairs): program,
# figure, the reference's name, budget, and what is compared, the time or the peak memory. The
# ratio is the median over the pairs, not the ratio of the medians, and the report gives its
# quartiles too.
PAIRED = [
    ("bench_startup", "BM_QelvoStart", "ReferenceMinimalTabs", 1.1, "time"),
    ("bench_startup", "BM_QelvoStartXvfb", "ReferenceMinimalTabsXvfb", 1.1, "time"),
    ("bench_startup", "BM_QelvoStartXvfb", "ReferenceMinimalTabsXvfb", 1.15, "peak_KiB"),
]

# The programs of bench/ that only a benchmark starts, with no figures of their own.
HELPERS = {"bench_minimal_tabs", "bench_lookup_reference", "bench_web_reference",
           "bench_web_first_page"}

UNIT_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


# The parts of a run's name that say how it was timed or repeated, not which case it is.
TIMING_PARTS = ("real_time", "manual_time", "process_time")


def counters(path, counter):
    """Each benchmark's counter, by its function name: the median of its repetitions' medians,
    else the middle of its runs."""
    with open(path, encoding="utf-8") as file:
        runs = json.load(file)["benchmarks"]
    found = {}
    medians = {}
    for run in runs:
        if counter not in run:
            continue
        name = run.get("run_name", run["name"]).split("/")[0]
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians.setdefault(name, []).append(run[counter])
        else:
            found.setdefault(name, []).append(run[counter])
    found.update(medians)
    return {name: sorted(values)[len(values) // 2] for name, values in found.items()}


def shown_counter(value, counter):
    if counter == "peak_KiB":
        return "%.1f MiB" % (value / 1024)
    if counter == "ns_per_KiB":
        return "%.0f ns/KiB" % value
    if counter.endswith("_MB"):
        return "%.1f MiB" % value
    return "%g %s" % (value, counter)


def times(path):
    """Each benchmark's time in nanoseconds, by its function name and by its name with its
    arguments ("BM_Lookup/1"): the median of its repetitions, else the middle of its runs. A
    bare function name of a benchmark run with several arguments stands for the middle of them
    all. The time is the one the benchmark itself reports: wall-clock time where it asks for it
    (a program started, say), else CPU time."""
    with open(path, encoding="utf-8") as file:
        runs = json.load(file)["benchmarks"]
    found = {}
    medians = {}
    for run in runs:
        full = run.get("run_name", run["name"])
        parts = full.split("/")
        wall = any(part in ("real_time", "manual_time") for part in parts)
        case = "/".join(part for part in parts
                        if part not in TIMING_PARTS and not part.startswith(("iterations:",
                                                                              "repeats:",
                                                                              "min_time:")))
        value = run["real_time" if wall else "cpu_time"] * UNIT_NS[run.get("time_unit", "ns")]
        for name in {parts[0], case}:
            if run.get("run_type") == "aggregate":
                if run.get("aggregate_name") == "median":
                    medians.setdefault(name, []).append(value)
            else:
                found.setdefault(name, []).append(value)
    result = {name: sorted(values)[len(values) // 2] for name, values in found.items()}
    result.update({name: sorted(values)[len(values) // 2] for name, values in medians.items()})
    return result


def shown(nanoseconds):
    if nanoseconds >= 1e6:
        return "%.2f ms" % (nanoseconds / 1e6)
    if nanoseconds >= 1e3:
        return "%.1f µs" % (nanoseconds / 1e3)
    return "%.0f ns" % nanoseconds


def shown_ratio(ratio):
    # A look-up a ten-thousandth of its reference still shows two digits.
    return "%.2f" % ratio if ratio >= 0.1 else "%.2g" % ratio


def main():
    folder, report = sys.argv[1], sys.argv[2]
    # Reports written by the build (the split coverage), appended as they are.
    appended = [path for path in sys.argv[3:] if os.path.exists(path)]
    rows = []
    missing = []
    # A benchmark program that no row names would run and show nothing: say so.
    listed = {pair[0] for pair in PAIRS + PAIRED}
    for name in sorted(os.listdir(folder)):
        program = name.removesuffix(".json")
        if name.endswith(".json") and program not in listed | HELPERS:
            missing.append("%s (no row of the report names it)" % program)
    for program, figure, reference, budget, *counter in PAIRS:
        path = os.path.join(folder, program + ".json")
        if not os.path.exists(path):
            measured = {}
        elif counter:
            measured = counters(path, counter[0])
            theirs = counters(path, counter[-1])
        else:
            measured = theirs = times(path)
        label = " (%s)" % counter[0] if counter else ""
        reference_label = " (%s)" % counter[-1] if counter else ""
        if figure not in measured or reference not in theirs:
            missing.append("%s %s%s" % (program, figure, label))
            continue
        ratio = measured[figure] / theirs[reference]
        within = "no budget" if budget is None else ("yes" if ratio <= budget else "NO")
        rows.append((figure.removeprefix("BM_") + label,
                     shown_counter(measured[figure], counter[0]) if counter
                     else shown(measured[figure]),
                     reference.removeprefix("BM_") + reference_label,
                     shown_counter(theirs[reference], counter[-1]) if counter
                     else shown(theirs[reference]),
                     shown_ratio(ratio), "—" if budget is None else "≤ %g" % budget, within))

    spreads = []
    paired_rows = []
    for program, figure, reference, budget, compared in PAIRED:
        path = os.path.join(folder, program + ".json")
        label = " (%s)" % compared if compared != "time" else ""
        ratio_name = "pair_ratio" if compared == "time" else "peak_ratio"
        found = {name: counters(path, name) if os.path.exists(path) else {}
                 for name in (ratio_name, "pair_ratio_q1", "pair_ratio_q3", "program_ms",
                              "reference_ms",
                              "peak_KiB", "reference_peak_KiB")}
        if figure not in found[ratio_name]:
            missing.append("%s %s%s" % (program, figure, label))
            continue
        if compared == "time":
            ours = shown(found["program_ms"][figure] * 1e6)
            theirs = shown(found["reference_ms"][figure] * 1e6)
            spreads.append("%s: quartiles of the ratio over the pairs %.2f–%.2f"
                           % (figure.removeprefix("BM_"), found["pair_ratio_q1"][figure],
                              found["pair_ratio_q3"][figure]))
        else:
            ours = shown_counter(found["peak_KiB"][figure], "peak_KiB")
            theirs = shown_counter(found["reference_peak_KiB"][figure], "peak_KiB")
        ratio = found[ratio_name][figure]
        within = "yes" if ratio <= budget else "NO"
        paired_rows.append((figure.removeprefix("BM_") + label + ", paired", ours,
                     reference + label + ", paired", theirs, shown_ratio(ratio),
                     "≤ %g" % budget, within))

    rows = paired_rows + rows

    header = ("Figure", "Time", "Reference", "Time", "Ratio", "Budget", "Within")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).ljust(widths[i]) for i, cell in enumerate(row)))
    for line in spreads:
        print(line)
    for name in missing:
        print("not measured: " + name)

    with open(report, "w", encoding="utf-8") as out:
        out.write("# Benchmark report\n\n")
        out.write("Written by `bench/report` on %s (%s, %d cores), release build. Each figure is "
                  "the median time of its benchmark (wall-clock where the benchmark measures "
                  "it so, else CPU time), or the median of the counter its row names (peak_KiB: "
                  "the program's largest resident set), beside that of its reference, measured "
                  "in the same run; the ratio is what the budget bounds.\n\n"
                  % (time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), platform.machine(),
                     os.cpu_count() or 0))
        out.write("| " + " | ".join(header) + " |\n")
        out.write("|" + "---|" * len(header) + "\n")
        for row in rows:
            out.write("| " + " | ".join(row) + " |\n")
        if spreads:
            out.write("\nThe paired figures start both programs one right after the other, in "
                      "turns first; their ratio is the median over the pairs. " +
                      "; ".join(spreads) + ".\n")
        for name in missing:
            out.write("\nNot measured: %s\n" % name)
        for path in appended:
            with open(path, encoding="utf-8") as part:
                out.write("\n" + part.read())
    failed = [row for row in rows if row[-1] == "NO"]
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
