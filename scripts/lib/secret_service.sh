# shellcheck shell=bash
# Source this file, then run a command with a private Secret Service:
#
#     source scripts/lib/secret_service.sh
#     with_secret_service build/tests/kelvra_core_tests --gtest_filter='KeychainSecureStore*'
#
# The command runs inside its own D-Bus session with gnome-keyring-daemon holding a fresh
# login keyring without a password. The keyring lives in a temporary folder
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
    local dir rc daemon_pid
    dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvra-keyring.XXXXXX") || return 1

    # A throwaway login keyring without a password, written before the daemon starts: it is
    # the default collection and open from the first call, so no write ever waits for an
    # unlock or asks for a prompt (a password-created keyring is set up a moment after the
    # daemon answers, and a write in that moment fails).
    mkdir -m 700 "$dir/keyrings"
    printf '[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
        >"$dir/keyrings/login.keyring"
    printf 'login' >"$dir/keyrings/default"
    chmod 600 "$dir/keyrings/login.keyring" "$dir/keyrings/default"

    if ! XDG_DATA_HOME="$dir" gnome-keyring-daemon --start --components=secrets >/dev/null; then
        echo "secret_service: gnome-keyring-daemon did not start" >&2
        rm -rf "$dir"
        return 1
    fi

    daemon_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets \
        2>/dev/null | awk '{print $2}')

    # One write and read back before the command, so a broken keyring shows here, not as a
    # failing test.
    if command -v secret-tool >/dev/null 2>&1; then
        if ! printf 'x' | timeout 10 secret-tool store --label="kelvra check" kelvra-check 1 \
                >/dev/null 2>&1 ||
            [[ "$(timeout 10 secret-tool lookup kelvra-check 1 2>/dev/null)" != "x" ]]; then
            echo "secret_service: the keyring did not take a write" >&2
        fi
        secret-tool clear kelvra-check 1 >/dev/null 2>&1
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
