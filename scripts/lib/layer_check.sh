# shellcheck shell=bash
# Include check of the layers, from the ground up (docs/ARCHITECTURE.md, "Layers"):
#   1  app/foundation, app/pch_core.h
#   2  app/storage
#   3  app/data/models
#   4  app/data/api, app/data/local, app/data/images
#   5  app/data/repositories
#   6  app/services
#   7  app/session
#   8  app/features/<area>/state (the restaurant's rooms: app/features/restaurant/<room>/state)
#   9  app/ui_common, app/pch_ui.h
#  10  app/features/<area>/ui (app/features/restaurant/<room>/ui), app/app_main*
# A file includes only its own layer and those below it, and besides:
#   - one feature's ui/ never includes another feature's ui/ (what two features show is in
#     ui_common);
#   - nothing on the widget side (layers 9 and 10) includes app/data/local or
#     app/data/api/endpoints: screens reach storage and endpoints through holders;
#   - nothing below layer 9 includes a widget header (<QtWidgets/...>, <QtPrintSupport/...>, a
#     <Qt*Widgets/...> module or a bare <QWidget>-style class header of one, quoted or not).
# A project include is recognised however it is written: quoted or in angle brackets, from the
# app folder ("data/...", "app/data/...") or relative to the including file.
#
#   source scripts/lib/layer_check.sh && layer_check <repo-root>
#
# Prints one line per offending include, "file:line: <its layer> includes <path> (<why>)",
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
            if (p ~ /^foundation\// || p == "pch_core.h") return 1
            if (p ~ /^storage\//) return 2
            if (p ~ /^data\/models\//) return 3
            if (p ~ /^data\/(api|local|images)\//) return 4
            if (p ~ /^data\/repositories\//) return 5
            if (p ~ /^services\//) return 6
            if (p ~ /^session\//) return 7
            if (p ~ /^features\/[^\/]+\/state\//) return 8
            if (p ~ /^features\/restaurant\/[^\/]+\/state\//) return 8
            if (p ~ /^ui_common\// || p == "pch_ui.h") return 9
            if (p ~ /^features\/[^\/]+\/ui\//) return 10
            if (p ~ /^features\/restaurant\/[^\/]+\/ui\//) return 10
            if (p ~ /^app_main[^\/]*$/) return 10
            return 0
        }
        function featureUi(p,    f) {
            if (p !~ /^features\/[^\/]+\/ui\// && p !~ /^features\/restaurant\/[^\/]+\/ui\//)
                return ""
            f = p
            sub(/^features\//, "", f)
            sub(/\/.*/, "", f)
            return f
        }
        function widgetSide(p) { return layerOf(p) >= 9 }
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
        function complain(why) {
            print file ":" FNR ": " label(mine) " includes " spelled " (" why ")"
            bad++
        }
        # The project file an include names, below app/, or "" when it is not ours.
        function projectFile(path,    target) {
            target = normalise(path)
            sub(/^app\//, "", target)
            if (target != "" && exists("app/" target)) return target
            target = normalise(dir "/" path)
            if (target != "" && exists("app/" target)) return target
            return ""
        }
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
            myFeature = featureUi(rel)
            if (!mine) {
                print file ": lies in no layer"
                bad++
            }
        }
        /^[ \t]*#[ \t]*include[ \t]*["<]/ {
            path = $0
            sub(/^[ \t]*#[ \t]*include[ \t]*/, "", path)
            opener = substr(path, 1, 1)
            path = substr(path, 2)
            if (opener == "<") sub(/>.*/, "", path)
            else sub(/".*/, "", path)
            spelled = (opener == "<") ? "<" path ">" : "\"" path "\""
            target = projectFile(path)
            if (target == "") {
                if (isWidgetHeader(path) && !widgetSide(rel)) complain("a widget header")
                next
            }
            theirs = layerOf(target)
            if (mine && theirs > mine) {
                complain(label(theirs))
            } else if (myFeature != "" && featureUi(target) != "" && featureUi(target) != myFeature) {
                complain("the ui of another feature")
            } else if (widgetSide(rel) && target ~ /^data\/(local|api\/endpoints)\//) {
                complain("storage or an endpoint, below the holders")
            }
            next
        }
        END {
            if (bad) {
                print "layer_check: " bad " problem(s) against the layers" > "/dev/stderr"
                exit 1
            }
        }' $files
    )
}
