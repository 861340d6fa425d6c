#!/usr/bin/env python3
"""What the test programs' shards ran, from the gtest reports they wrote (GTEST_OUTPUT):
the tests run, failed and skipped, the sum of their own times, and the slowest.

    scripts/lib/test_report.py REPORT_DIR [SLOWEST]
    scripts/lib/test_report.py --failures CTEST_LOG [LINES]

The second form prints, from ctest's log of the run (Testing/Temporary/LastTest.log), the lines
that say why each failed test failed: a CI log keeps only the start and the end of a run, and a
crashed shard writes no report, so its reason has to be among the run's last lines.
"""
import json
import pathlib
import re
import sys


# A line that starts a reason, and how many lines after it belong to it.
REASONS = [
    (re.compile(r": Failure$"), 6),
    (re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer"), 12),
    (re.compile(r"runtime error:"), 4),
    (re.compile(r"ran past its limit|\*\*\* fatal signal"), 8),
    (re.compile(r"terminate called|QFATAL|ASSERT failure|Assertion .* failed"), 4),
    (re.compile(r"^\[  FAILED  \] \S+\.\S+ \("), 0),
]


def failures(log_path, budget):
    try:
        text = pathlib.Path(log_path).read_text(errors="replace")
    except OSError:
        print(f"    no ctest log at {log_path}")
        return
    out = []
    # ctest's log holds each test's output from its "N/M Testing:" line to "Test Passed." or not.
    for block in re.split(r"\n(?=\d+/\d+ Testing: )", text):
        lines = block.splitlines()
        if not lines or not re.match(r"\d+/\d+ Testing: ", lines[0]) or "\nTest Passed." in block:
            continue
        name = re.sub(r"^\d+/\d+ Testing: ", "", lines[0]).strip()
        out.append(f"  {name}:")
        taken = set()
        for i, line in enumerate(lines):
            for pattern, after in REASONS:
                if pattern.search(line) and i not in taken:
                    for j in range(i, min(i + after + 1, len(lines))):
                        if j not in taken:
                            taken.add(j)
                            out.append("    " + lines[j][:200])
                    break
    if not out:
        return
    print("==> Why the failed tests failed (ctest's log)")
    for line in out[:budget]:
        print(line)
    if len(out) > budget:
        print(f"    ... {len(out) - budget} lines more in {log_path}")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--failures":
        failures(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 24)
        return
    folder = pathlib.Path(sys.argv[1])
    slowest = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    tests = []
    shards = []
    failed = skipped = 0
    for report in sorted(folder.glob("*.json")):
        try:
            data = json.loads(report.read_text())
        except (OSError, ValueError):
            print(f"    unreadable report {report.name}")
            continue
        # gtest's own elapsed time of the process's tests: set beside ctest's time of the same
        # shard, the difference is what the process spent outside them (start, exit, a hang).
        shards.append((float(str(data.get("time", "0s")).rstrip("s") or 0), report.stem))
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                if case.get("result") == "SKIPPED" or case.get("status") == "NOTRUN":
                    skipped += 1
                    continue
                seconds = float(str(case.get("time", "0s")).rstrip("s") or 0)
                name = f"{suite['name']}.{case['name']}"
                tests.append((seconds, name, re.sub(r"(\.shard_\d+|_\d+)$", "", report.stem)))
                if case.get("failures"):
                    failed += 1
    if not tests:
        print("    no test reports")
        return
    total = sum(t[0] for t in tests)
    print(f"    {len(tests)} tests run ({failed} failed, {skipped} skipped), "
          f"their own times adding up to {total:.0f} s")
    print(f"    slowest {min(slowest, len(tests))}:")
    for seconds, name, program in sorted(tests, reverse=True)[:slowest]:
        print(f"    {seconds:7.2f} s  {name}  ({program})")
    print("    longest processes, by their tests' elapsed time:")
    for seconds, name in sorted(shards, reverse=True)[:10]:
        print(f"    {seconds:7.2f} s  {name}")


if __name__ == "__main__":
    main()
