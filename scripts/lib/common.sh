# Shared by scripts/run and scripts/test: the machine set-up and the build.
# shellcheck shell=bash

KELVRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian packages the build, the tests and the program need.
KELVRA_PACKAGES=(
    build-essential clang libclang-rt-dev cmake ninja-build ccache mold pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-httpserver-dev qt6-pdf-dev qt6-svg-dev
    qt6-qpa-plugins qt6-image-formats-plugins libgl-dev libvulkan-dev
    qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev libsqlite3-dev
    libqrencode-dev libzxing-dev libphonenumber-dev libcups2-dev iso-codes libsimdjson-dev libzstd-dev
    libxml2-dev
    qt6-webengine-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    dbus dbus-x11 gnome-keyring libsecret-tools fonts-dejavu-core fonts-liberation2
    clang-format-14 time python3 faketime
)

kelvra_log() { printf '\033[1m==> %s\033[0m\n' "$*"; }

# Installs only what is missing, so a set-up machine starts at once.
kelvra_install_dependencies() {
    local missing=()
    local pkg
    for pkg in "${KELVRA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    kelvra_log "Installing ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The same commit built in another folder (CI's fresh clone beside a checkout) hits the cache:
# paths are relative to the root, the unity batches include their members relative to it,
# debug information carries no absolute folder (-ffile-prefix-map), and precompiled headers are
# hashed by their inputs' digest, so the working folder need not be hashed.
kelvra_compiler_cache() {
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$KELVRA_ROOT"
        export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
        # A precompiled header is hashed by the digest of its inputs beside it
        # (cmake/compile_step.sh), not by its bytes, which name the clone's folders.
        export CCACHE_PCH_EXTSUM=true
        export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
        export CCACHE_NOHASHDIR=1
    fi
}

# kelvra_build BUILD_DIR [ninja targets...]: builds, then prints the wall time, the number of
# compile steps and the compiler cache's hit rate for this build.
kelvra_build() {
    local dir="$1"
    shift
    local log="$dir/last_build.log"
    local start end status
    if command -v ccache >/dev/null 2>&1; then
        ccache --zero-stats >/dev/null
    fi
    # This build's steps only (cmake/compile_step.sh appends one line per compile).
    : >"$dir/compile_steps.log"
    start=$(date +%s)
    set +e
    ninja -C "$dir" -j"$(kelvra_jobs)" "$@" | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    end=$(date +%s)
    if [ "$status" -ne 0 ]; then
        kelvra_disk_note "$dir"
        return "$status"
    fi
    kelvra_log "Build wall time: $((end - start)) s, compile steps: $(grep -c 'Building CXX object' "$log" || true)"
    kelvra_compile_steps_report "$dir/compile_steps.log"
    if command -v ccache >/dev/null 2>&1; then
        local stats hits misses
        stats=$(ccache --print-stats 2>/dev/null)
        hits=$(( $(awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { n += $2 } END { print n + 0 }' <<<"$stats") ))
        misses=$(awk '$1 == "cache_miss" { print $2 + 0 }' <<<"$stats")
        misses=${misses:-0}
        if [ $((hits + misses)) -gt 0 ]; then
            kelvra_log "Compiler cache: $hits hits, $misses misses ($((100 * hits / (hits + misses)))% hit rate)"
        fi
    fi
}

# A failed build on a nearly full disk says so: the linker's own word for it ("Disk full?") is
# easy to miss among the steps, and the disk may be shared with other work.
kelvra_disk_note() {
    local free_mb
    free_mb=$(df -Pm "$1" 2>/dev/null | awk 'NR == 2 { print $4 }')
    [ -n "$free_mb" ] || return 0
    if [ "$free_mb" -lt 2048 ]; then
        printf '\033[1;31mkelvra: the build failed with %s MB free on the disk of %s\033[0m\n' \
            "$free_mb" "$1" >&2
        df -h "$1" >&2 || true
    fi
}

# The sum of the build's compile steps, its ten slowest and the peak memory of its heaviest one,
# from the lines "SECONDS PEAK_KB OBJECT CPU_SECONDS" that cmake/compile_step.sh wrote (a line
# without the processor time counts its wall time); nothing when none ran. Slowest is by
# processor time: a step at a low priority beside other work waits longer than it costs.
kelvra_compile_steps_report() {
    local steps="$1"
    [ -s "$steps" ] || return 0
    awk '{ n += $1; c += (NF >= 4 ? $4 : $1) } END { printf "\033[1m==> Compile steps add up to %.0f s of processor time, %.0f s of wall time (%d steps)\033[0m\n", c, n, NR }' "$steps"
    kelvra_log "Slowest compile steps (processor s, wall s, peak MB):"
    # awk reads to the end, so sort never meets a closed pipe (pipefail would fail the build).
    awk '{ print (NF >= 4 ? $4 : $1), $1, $2, $3 }' "$steps" | sort -rn |
        awk 'NR <= 10 { printf "    %6.1f s %6.1f s %6.0f MB  %s\n", $1, $2, $3 / 1024, $4 }'
    sort -k2,2rn "$steps" |
        awk 'NR == 1 { printf "\033[1m==> Heaviest compile step: %.0f MB peak, %s\033[0m\n", $2 / 1024, $3 }'
}

# The C++ compiler: clang++, which builds this code about a third faster than g++ with the same
# flags; KELVRA_CXX=g++ picks gcc. A build folder made with the other one is set up afresh.
kelvra_cxx() { command -v "${KELVRA_CXX:-clang++}"; }

# kelvra_configure BUILD_DIR [cmake args...]
kelvra_configure() {
    local dir="$1"
    shift
    kelvra_compiler_cache
    local cxx
    cxx="$(kelvra_cxx)" || { echo "kelvra: no compiler ${KELVRA_CXX:-clang++}" >&2; return 1; }
    if [ -f "$dir/CMakeCache.txt" ] &&
        ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S "$KELVRA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${KELVRA_BUILD_TYPE:-Debug}" \
        -DCMAKE_CXX_COMPILER="$cxx" ${KELVRA_CMAKE_ARGS:-} "$@" >/dev/null
}

# kelvra_part NAME COMMAND...: runs one part of a run and says how long it took; with
# KELVRA_PARTS_LOG set (.ci/run sets it) the part's start and time go there too, so a run can
# print all its parts at the end, a failed one included.
kelvra_part() {
    local name="$1"
    shift
    local start took
    start=$(date +%s)
    [ -z "${KELVRA_PARTS_LOG:-}" ] || printf 'start\t%s\t%s\n' "$name" "$start" >>"$KELVRA_PARTS_LOG"
    "$@"
    took=$(($(date +%s) - start))
    [ -z "${KELVRA_PARTS_LOG:-}" ] || printf 'done\t%s\t%s\n' "$name" "$took" >>"$KELVRA_PARTS_LOG"
    kelvra_log "$name: $took s"
}

# Jobs: KELVRA_JOBS, else the processors this process may run on (taskset narrows them).
kelvra_jobs() { echo "${KELVRA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
