#!/usr/bin/env python3
"""Finds a capturing lambda coroutine that is called where it is written.

    python3 scripts/lib/coroutine_check.py <repo-root>

The closure of `[&]() -> QCoro::Task<> { ... }()` is a temporary: it is destroyed once the
coroutine first suspends, and every capture read after that reads a dead object. Pass what the
body needs as parameters (they are copied into the coroutine's frame) or keep the closure in a
variable that outlives the task. Prints "file:line: ..." per finding; exits 1 when there is any.
"""
import re
import subprocess
import sys

LAMBDA = re.compile(r"\[([^\]]*)\]\s*\(([^)]*)\)\s*(?:mutable\s*)?->\s*QCoro::Task[^{;]*\{")


def findings(path, text):
    for match in LAMBDA.finditer(text):
        if not match.group(1).strip():
            continue
        index, depth = match.end(), 1
        while depth and index < len(text):
            if text[index] == "{":
                depth += 1
            elif text[index] == "}":
                depth -= 1
            index += 1
        if text[index:index + 8].lstrip().startswith("("):
            line = text.count("\n", 0, match.start()) + 1
            yield f"{path}:{line}: a capturing lambda coroutine called in place " \
                  f"([{match.group(1).strip()}]); pass its captures as parameters"


def main(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "app", "tests", "bench", "fuzz", "host"],
                            check=True, capture_output=True, text=True).stdout.split()
    found = []
    for path in listed:
        if path.endswith((".cpp", ".h")):
            with open(f"{root}/{path}", encoding="utf-8", errors="replace") as source:
                found.extend(findings(path, source.read()))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
