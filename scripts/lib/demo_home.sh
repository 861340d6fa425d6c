#!/usr/bin/env bash
# Runs a command with everything it keeps on disk under a demo's own home folder:
#   bash scripts/lib/demo_home.sh DEMO_HOME COMMAND [ARGS...]
# HOME and the XDG folders point into DEMO_HOME (made with its Documents and Downloads), so the
# demo's device database, settings, caches and saved files never reach the user's own folders,
# where the shipped program keeps a shop's real data. The X server's cookie stays where it was.
# scripts/run --demo starts the program this way, and a host test starts it the same way.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: demo_home.sh DEMO_HOME COMMAND [ARGS...]" >&2
    exit 2
fi
demo_home=$1
shift
mkdir -p "$demo_home/Documents" "$demo_home/Downloads"
demo_home=$(cd "$demo_home" && pwd)
exec env HOME="$demo_home" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
    XDG_CONFIG_HOME="$demo_home/.config" XDG_DATA_HOME="$demo_home/.local/share" \
    XDG_CACHE_HOME="$demo_home/.cache" XDG_STATE_HOME="$demo_home/.local/state" \
    XDG_DOCUMENTS_DIR="$demo_home/Documents" XDG_DOWNLOAD_DIR="$demo_home/Downloads" \
    "$@"
