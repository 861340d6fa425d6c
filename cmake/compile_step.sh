#!/bin/sh
# Compiler launcher: runs the compile under /usr/bin/time and appends one line, "SECONDS
# PEAK_KB OBJECT", to $KELVRA_COMPILE_STEPS_LOG (the build folder's compile_steps.log), so the
# build's slowest and heaviest steps are seen when they grow (scripts/test prints them).
log=$1
shift
object=
previous=
for arg do
    [ "$previous" = "-o" ] && object=$arg
    previous=$arg
done
measure=$(mktemp)
/usr/bin/time -f '%e %M' -o "$measure" "$@"
status=$?
if [ -s "$measure" ]; then
    # One short line per write: parallel steps append to the same file.
    printf '%s %s\n' "$(tail -n 1 "$measure")" "$object" >>"$log"
fi
rm -f "$measure"
exit $status
