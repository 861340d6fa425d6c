# shellcheck shell=bash
# Cross-compile check of the host's Qt-free Win32 layer with mingw-w64.
#
#   source scripts/lib/mingw_check.sh && mingw_check <repo-root> <out-dir>
#
# Compiles host/win32/win32_platform.cpp, every *_win.cpp under host/win32 and every Qt-free
# *_win.cpp under app/ (the ones that include no Qt header) with warnings as errors, compiles the program's resources (icon, version, manifest) with windres, and links
# a small probe executable from them so that every Win32 symbol is known to resolve.
# Returns non-zero, with the tool's output, at the first failure.

mingw_check() {
    local root="${1:?usage: mingw_check <repo-root> <out-dir>}"
    local out="${2:?usage: mingw_check <repo-root> <out-dir>}"
    local cxx="${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}"
    local windres="${MINGW_WINDRES:-x86_64-w64-mingw32-windres}"
    local host="$root/host"
    local tool

    for tool in "$cxx" "$windres"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "mingw_check: FAILED: $tool not found" \
                "(apt-get install g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)" >&2
            return 1
        fi
    done
    mkdir -p "$out" || return 1

    local sources=("$host/win32/win32_platform.cpp")
    local extra
    while IFS= read -r -d '' extra; do
        sources+=("$extra")
    done < <(find "$host/win32" -name '*_win.cpp' -print0 | sort -z)
    while IFS= read -r -d '' extra; do
        if ! grep -qE '#include <Q' "$extra"; then
            sources+=("$extra")
        fi
    done < <(find "$root/app" -name '*_win.cpp' -print0 | sort -z)

    local objects=() src obj
    for src in "${sources[@]}"; do
        obj="$out/$(basename "${src%.cpp}").o"
        echo "mingw_check: compile ${src#"$root"/}"
        if ! "$cxx" -std=c++20 -Wall -Wextra -Werror -I"$host" -I"$root/app" -c "$src" -o "$obj"; then
            echo "mingw_check: FAILED: ${src#"$root"/} does not compile for Windows" >&2
            return 1
        fi
        objects+=("$obj")
    done

    local rc="$host/resources/kelvra_pos.rc"
    local res="$out/kelvra_pos_res.o"
    echo "mingw_check: resources ${rc#"$root"/}"
    if ! "$windres" -I "$host/resources" -O coff -i "$rc" -o "$res"; then
        echo "mingw_check: FAILED: ${rc#"$root"/} does not compile" >&2
        return 1
    fi

    local probe="$root/scripts/lib/mingw_probe.cpp"
    local exe="$out/mingw_probe.exe"
    echo "mingw_check: link probe with ${#objects[@]} object(s) and the resources"
    if ! "$cxx" -std=c++20 -Wall -Wextra -Werror -I"$host" "$probe" "${objects[@]}" "$res" \
        -o "$exe" -mwindows -static -ldwmapi -lole32 -lshell32 -ladvapi32 -luser32 -lwintrust -lwinspool; then
        echo "mingw_check: FAILED: the Win32 layer does not link" >&2
        return 1
    fi
    echo "mingw_check: OK ($exe)"
}
