# shellcheck shell=bash
# Source this file, then run a command with a private Secret Service:
#
#     source scripts/lib/secret_service.sh
#     with_secret_service build/tests/kelvra_core_tests --gtest_filter='KeychainSecureStore*'
#
# The command runs inside its own D-Bus session with gnome-keyring-daemon holding a fresh
# login keyring, unlocked with a throwaway password. The keyring lives in a temporary folder
# that is removed afterwards, so nothing reaches the user's own keyrings. Only the daemon
# sees that folder; the command keeps its own environment (apart from the session bus).
# The command's exit status is returned.

_kelvra_ensure_secret_service_tools() {
    local missing=()
    command -v gnome-keyring-daemon >/dev/null 2>&1 || missing+=(gnome-keyring)
    command -v dbus-run-session >/dev/null 2>&1 || missing+=(dbus-x11)
    ((${#missing[@]} == 0)) && return 0
    echo "secret_service: installing ${missing[*]}" >&2
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

# Runs inside the private session: starts the daemon, runs the command, stops the daemon.
_kelvra_secret_service_session() {
    local dir pw rc daemon_pid
    dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvra-keyring.XXXXXX") || return 1
    pw=$(head -c 24 /dev/urandom | base64)

    # The first unlock creates the login keyring with this password; --start then brings up
    # the secrets component on the session bus.
    if ! printf '%s' "$pw" | XDG_DATA_HOME="$dir" \
            gnome-keyring-daemon --unlock --components=secrets >/dev/null ||
        ! XDG_DATA_HOME="$dir" gnome-keyring-daemon --start --components=secrets >/dev/null; then
        echo "secret_service: gnome-keyring-daemon did not start" >&2
        rm -rf "$dir"
        return 1
    fi
    unset pw

    daemon_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets \
        2>/dev/null | awk '{print $2}')

    # The first client to touch the fresh keyring creates its default collection; doing that
    # here keeps parallel tests from racing each other into it.
    # The daemon sets up the login keyring a moment after it answers; until then a write asks
    # for a prompt that cannot show here. Wait until a write goes through.
    if command -v secret-tool >/dev/null 2>&1; then
        local tries=0
        until printf 'x' | timeout 5 secret-tool store --label="kelvra warm-up" kelvra-warmup 1 \
                >/dev/null 2>&1; do
            tries=$((tries + 1))
            if ((tries >= 50)); then
                echo "secret_service: the keyring did not accept a write" >&2
                break
            fi
            sleep 0.2
        done
        secret-tool clear kelvra-warmup 1 >/dev/null 2>&1
    fi

    "$@"
    rc=$?

    # The daemon also leaves when the bus goes away; stopping it here makes that certain.
    [[ -n "$daemon_pid" ]] && kill "$daemon_pid" 2>/dev/null
    rm -rf "$dir"
    return "$rc"
}

with_secret_service() {
    if (($# == 0)); then
        echo "usage: with_secret_service CMD [ARGS...]" >&2
        return 2
    fi
    _kelvra_ensure_secret_service_tools || return 1
    dbus-run-session -- bash -c "$(declare -f _kelvra_secret_service_session)
        _kelvra_secret_service_session \"\$@\"" with_secret_service "$@"
}
