# shellcheck shell=bash
# The include check of the layers and areas (scripts/lib/layer_check.py says the rules).
#
#   source scripts/lib/layer_check.sh && layer_check <repo-root> [--graph]
#
# Prints one line per offending include and returns non-zero when there is any; with --graph
# it prints the includes between feature areas instead.
LAYER_CHECK_PY="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/layer_check.py"
layer_check() {
    local root="${1:?usage: layer_check <repo-root> [--graph]}"
    shift
    python3 "$LAYER_CHECK_PY" "$root" "$@"
}
