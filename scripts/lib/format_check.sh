# shellcheck shell=bash
# Format check: every .h and .cpp under app, tests, bench, fuzz and host is as clang-format
# (the repository's .clang-format) would write it.
#
#   source scripts/lib/format_check.sh && format_check <repo-root>
#
# Prints the files that drift, one a line, and returns non-zero when there is any; `clang-format
# -i FILE...` rewrites them. KELVRA_CLANG_FORMAT names the tool (default clang-format-14, the
# version the tree is formatted with, else clang-format). KELVRA_SKIP_FORMAT_CHECK=1 skips it.

format_check_tool() {
    local tool
    for tool in ${KELVRA_CLANG_FORMAT:-} clang-format-14 clang-format; do
        if command -v "$tool" >/dev/null 2>&1; then
            printf '%s' "$tool"
            return 0
        fi
    done
    return 1
}

format_check() {
    local root="${1:?usage: format_check <repo-root>}"
    if [ "${KELVRA_SKIP_FORMAT_CHECK:-0}" = 1 ]; then
        echo "format_check: skipped (KELVRA_SKIP_FORMAT_CHECK=1)"
        return 0
    fi
    local tool
    if ! tool="$(format_check_tool)"; then
        echo "format_check: FAILED: clang-format not found (apt-get install clang-format-14)" >&2
        return 1
    fi
    if [ ! -f "$root/.clang-format" ]; then
        echo "format_check: FAILED: no .clang-format in $root" >&2
        return 1
    fi

    local dirs=() dir
    for dir in app tests bench fuzz host; do
        [ -d "$root/$dir" ] && dirs+=("$dir")
    done
    [ ${#dirs[@]} -gt 0 ] || return 0

    # One finding per drifting file is enough (--ferror-limit=1); the file names are what is
    # wanted. Anything else the tool says (an unreadable file, a bad style) is shown as it is.
    # A run per core, a few hundred files each: one run alone was most of the checks' time.
    local output status=0
    output="$(cd "$root" && find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
        LC_ALL=C sort -z |
        xargs -0 -r -n 200 -P "$(nproc)" "$tool" --style=file --dry-run -Werror \
            --ferror-limit=1 2>&1)" || status=$?
    local drifting
    drifting="$(printf '%s\n' "$output" |
        sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' |
        LC_ALL=C sort -u)"
    if [ -n "$drifting" ]; then
        printf '%s\n' "$drifting"
        echo "format_check: $(printf '%s\n' "$drifting" | wc -l) file(s) not formatted" \
            "(clang-format -i FILE... with $tool)" >&2
        return 1
    fi
    if [ "$status" -ne 0 ]; then
        printf '%s\n' "$output" >&2
        echo "format_check: FAILED: $tool exited with $status" >&2
        return 1
    fi
    echo "format_check: OK"
}
