#!/usr/bin/env python3
"""What the test programs' shards ran, from the gtest reports they wrote (GTEST_OUTPUT):
the tests run, failed and skipped, the sum of their own times, and the slowest.

    scripts/lib/test_report.py REPORT_DIR [SLOWEST]
"""
import json
import pathlib
import re
import sys


def main():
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
