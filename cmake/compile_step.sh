#!/bin/sh
# Compiler launcher: runs the compile under /usr/bin/time and appends one line, "SECONDS
# PEAK_KB OBJECT CPU_SECONDS", to $KELVRA_COMPILE_STEPS_LOG (the build folder's
# compile_steps.log), so the build's slowest and heaviest steps are seen when they grow
# (scripts/test prints them). The processor time is the step's own cost where it ran beside other
# work or at a low priority (.ci/run's sanitized build), which its wall time is not.
#
# A precompiled header is made without the compiler cache, and beside it goes "<pch>.sum", a
# digest of its inputs with the source and build folders left out: ccache hashes that file
# instead of the header (sloppiness pch_external_checksum), so the objects built on it hit the
# cache in another clone, while the header itself, which names this clone's paths, is never
# handed to another.
log=$1
shift
object=
depfile=
previous=
for arg do
    [ "$previous" = "-o" ] && object=$arg
    [ "$previous" = "-MF" ] && depfile=$arg
    previous=$arg
done
pch=
case $object in
*.pch | *.gch)
    pch=1
    case $1 in */ccache | ccache) shift ;; esac
    ;;
esac
measure=$(mktemp)
/usr/bin/time -f '%e %M %U %S' -o "$measure" "$@"
status=$?
if [ -s "$measure" ]; then
    # One short line per write: parallel steps append to the same file.
    tail -n 1 "$measure" | awk -v object="$object" '{ printf "%s %s %s %.2f\n", $1, $2, object, $3 + $4 }' >>"$log"
fi
rm -f "$measure"
if [ -n "$pch" ]; then
    rm -f "$object.sum"
    if [ "$status" -eq 0 ] && [ -n "$depfile" ] && [ -s "$depfile" ]; then
        build_root=$(dirname "$log")
        source_root=${KELVRA_SOURCE_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
        # The folders as words, so the generated wrapper, which includes the header by its
        # full path, reads the same in every clone.
        unfolder() { sed -e "s#$build_root#@BUILD@#g" -e "s#$source_root#@SOURCE@#g"; }
        {
            printf '%s\n' "$*"
            # The depfile's inputs, one a line, each with its contents' digest.
            sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v '^$' |
                sort -u | while read -r input; do
                    printf '%s %s\n' "$input" "$(unfolder <"$input" | sha256sum | cut -c1-64)"
                done
        } | unfolder | sha256sum | cut -c1-64 >"$object.sum"
    fi
fi
exit $status
