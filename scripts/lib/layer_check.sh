# shellcheck shell=bash
# Include check of the layers, from the ground up (docs/ARCHITECTURE.md, "Layers"):
#   1  app/core/{utils,errors,state,constants,theme,platform}, app/config (env_config*, the route
#      engine router/ and everything else there that is not routing glue)
#   2  app/services/storage
#   3  app/data
#   4  app/core/services
#   5  app/presentation/providers and the routing glue of app/config (app_router*,
#      sign_in_redirect*, session_router*, router_refresh_stream*)
#   6  app/presentation/screens, app/presentation/widgets, app/app_main*
# A file includes only its own layer and those below it. Nothing outside screens and widgets
# includes a widget header (<QtWidgets/...>, <QtPrintSupport/...>, a <Qt*Widgets/...> module,
# or a bare <QWidget>-style class header of one of them); the widget target's precompiled
# header app/pch_ui.h is part of that side.
#
#   source scripts/lib/layer_check.sh && layer_check <repo-root>
#
# Prints one line per offending include, "file:line: <its layer> includes <path> (<layer>)",
# and a file that lies in no layer; returns non-zero when there is any. Needs bash, find and
# awk only.

# The Qt header folder, for telling a bare <QLabel> from a bare <QString>; empty when unknown.
layer_check_qt_headers() {
    local dir=""
    if [ -n "${KELVRA_QT_HEADERS:-}" ]; then
        dir="$KELVRA_QT_HEADERS"
    elif command -v qtpaths6 >/dev/null 2>&1; then
        dir="$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)"
    fi
    if [ -z "$dir" ] || [ ! -d "$dir" ]; then
        for dir in /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 ""; do
            [ -z "$dir" ] || [ -d "$dir" ] && break
        done
    fi
    printf '%s' "$dir"
}

layer_check() {
    local root="${1:?usage: layer_check <repo-root>}"
    local app="$root/app"
    if [ ! -d "$app" ]; then
        echo "layer_check: no app folder under $root" >&2
        return 2
    fi

    # The class headers of the widget modules, one name a line, for bare includes.
    local qt widget_names="" module
    qt="$(layer_check_qt_headers)"
    if [ -n "$qt" ]; then
        for module in "$qt"/Qt*Widgets "$qt"/QtPrintSupport; do
            [ -d "$module" ] || continue
            widget_names+="$(cd "$module" && find . -maxdepth 1 -type f -name 'Q*' ! -name '*.h' |
                sed 's|^\./||')"$'\n'
        done
    fi

    local files
    files="$(cd "$root" && find app -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)"
    [ -n "$files" ] || return 0

    # shellcheck disable=SC2086 # the file list is split on new lines only
    (
        cd "$root" || exit 2
        IFS=$'\n'
        awk -v widgetNames="$widget_names" '
        function layerOf(p) {
            if (p ~ /^core\/(utils|errors|state|constants|theme|platform)\//) return 1
            if (p ~ /^config\/(app_router|sign_in_redirect|session_router|router_refresh_stream)[^\/]*$/)
                return 5
            if (p ~ /^config\//) return 1
            if (p == "pch_core.h") return 1
            if (p ~ /^services\/storage\//) return 2
            if (p ~ /^data\//) return 3
            if (p ~ /^core\/services\//) return 4
            if (p ~ /^presentation\/providers\//) return 5
            if (p ~ /^presentation\/(screens|widgets)\//) return 6
            if (p ~ /^app_main[^\/]*$/ || p == "pch_ui.h") return 6
            return 0
        }
        function widgetSide(p) {
            return p ~ /^presentation\/(screens|widgets)\// || p == "pch_ui.h"
        }
        function isWidgetHeader(h,    module) {
            module = h
            sub(/\/.*/, "", module)
            if (module ~ /^Qt[A-Za-z]*Widgets$/ || module == "QtPrintSupport") return 1
            return h !~ /\// && (h in widgetClass)
        }
        function exists(path,    line, status) {
            status = (getline line < path)
            if (status >= 0) close(path)
            return status >= 0
        }
        # "a/b/../c" -> "a/c"; "./" parts dropped.
        function normalise(p,    n, parts, out, i, k) {
            n = split(p, parts, "/")
            k = 0
            for (i = 1; i <= n; i++) {
                if (parts[i] == "" || parts[i] == ".") continue
                if (parts[i] == ".." && k > 0) { k--; continue }
                out[++k] = parts[i]
            }
            p = ""
            for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
            return p
        }
        function label(n) { return n ? "layer " n : "no layer" }
        BEGIN {
            split(widgetNames, names, "\n")
            for (i in names) if (names[i] != "") widgetClass[names[i]] = 1
            bad = 0
        }
        FNR == 1 {
            file = FILENAME
            rel = substr(file, 5) # below "app/"
            dir = rel
            if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
            mine = layerOf(rel)
            if (!mine) {
                print file ": lies in no layer"
                bad++
            }
        }
        /^[ \t]*#[ \t]*include[ \t]*"/ {
            path = $0
            sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", path)
            sub(/".*/, "", path)
            target = normalise(path)
            if (!exists("app/" target)) {
                target = normalise(dir "/" path)
                if (!exists("app/" target)) next # not ours: a system or generated header
            }
            theirs = layerOf(target)
            if (mine && theirs > mine) {
                print file ":" FNR ": " label(mine) " includes " path " (" label(theirs) ")"
                bad++
            }
            next
        }
        /^[ \t]*#[ \t]*include[ \t]*</ {
            header = $0
            sub(/^[ \t]*#[ \t]*include[ \t]*</, "", header)
            sub(/>.*/, "", header)
            if (isWidgetHeader(header) && !widgetSide(rel)) {
                print file ":" FNR ": " label(mine) " includes <" header "> (a widget header)"
                bad++
            }
        }
        END {
            if (bad) {
                print "layer_check: " bad " problem(s) against the layers" > "/dev/stderr"
                exit 1
            }
        }' $files
    )
}
