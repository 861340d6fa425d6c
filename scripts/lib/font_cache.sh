# shellcheck shell=bash
# Source this file, then run a command whose Qt programs get a fontconfig of their own:
#
#     source scripts/lib/font_cache.sh
#     with_private_fonts "$build/fontconfig" ctest --test-dir "$build"
#
# The system's configuration keeps its cache in /var/cache/fontconfig, which root may write.
# faketime shifts the times that stat returns, so under it fontconfig takes that cache for stale
# and writes it anew with shifted times, which the next program on the machine finds stale in
# turn. Here the fonts and the rendering rules stay the system's, but the only cache is
# DIR/cache, so no test run reads or writes the machine's one. Only the command sees it: the
# build's compiler cache, for one, stays under the real XDG_CACHE_HOME.

with_private_fonts() {
    if (($# < 2)); then
        echo "usage: with_private_fonts DIR CMD [ARGS...]" >&2
        return 2
    fi
    local dir="$1"
    shift
    mkdir -p "$dir/cache"
    # What /etc/fonts/fonts.conf holds but its cache folders and the home ones (a test's HOME is
    # a temporary folder).
    cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
    <dir>/usr/share/fonts</dir>
    <dir>/usr/local/share/fonts</dir>
    <match target="pattern">
        <test qual="any" name="family"><string>mono</string></test>
        <edit name="family" mode="assign" binding="same"><string>monospace</string></edit>
    </match>
    <match target="pattern">
        <test qual="any" name="family"><string>sans serif</string></test>
        <edit name="family" mode="assign" binding="same"><string>sans-serif</string></edit>
    </match>
    <match target="pattern">
        <test qual="any" name="family"><string>sans</string></test>
        <edit name="family" mode="assign" binding="same"><string>sans-serif</string></edit>
    </match>
    <match target="pattern">
        <test qual="any" name="family"><string>system ui</string></test>
        <edit name="family" mode="assign" binding="same"><string>system-ui</string></edit>
    </match>
    <selectfont>
        <rejectfont><glob>*.dpkg-tmp</glob><glob>*.dpkg-new</glob></rejectfont>
    </selectfont>
    <include ignore_missing="yes">/etc/fonts/conf.d</include>
    <cachedir>$dir/cache</cachedir>
</fontconfig>
EOF
    # Anything else that keeps a cache under XDG_CACHE_HOME keeps it beside the fonts' one.
    FONTCONFIG_FILE="$dir/fonts.conf" XDG_CACHE_HOME="$dir/xdg-cache" "$@"
}
