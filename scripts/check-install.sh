#!/bin/sh
# SPDX-License-Identifier: MIT
# check-install.sh: installs a build into a scratch prefix and checks the tree
# there as a desktop, a software centre and a packager would see it.
#
# usage: check-install.sh BUILD_DIR
#        check-install.sh --installed PREFIX VERSION
# The second form checks a tree already installed under PREFIX, such as the
# package's at /usr: the programs are then looked up on the PATH and the
# manual pages by name, as a user finds them.
# Exits 77 (a skip for ctest) when a checking tool is missing; install-deps.sh installs them.
set -eu

usage="usage: check-install.sh BUILD_DIR | --installed PREFIX VERSION"
installed=""
if [ "${1:-}" = --installed ]; then
    installed=yes
    prefix=${2:?$usage}
    version=${3:?$usage}
else
    build=${1:?$usage}
fi

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-install: $tool not found, nothing checked (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
window=""
cleanup() {
    if [ -n "$window" ]; then
        kill "$window" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
}

if [ -n "$installed" ]; then
    program=$(command -v zorvanta) || {
        echo "FAIL: zorvanta is not on the PATH ($PATH)"
        exit 1
    }
    programs=$(dirname "$program")
    case $programs in
    "$prefix"/*) pass "zorvanta on the PATH, in $programs" ;;
    *) fail "the zorvanta on the PATH is $program, not under $prefix" ;;
    esac
else
    prefix=$scratch/prefix
    cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
        cat "$scratch/install.log"
        echo "FAIL: cmake --install"
        exit 1
    }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    programs=$prefix/bin
    # man finds the scratch tree's pages by name as it finds the system's.
    MANPATH=$prefix/share/man
    export MANPATH
fi
share=$prefix/share

# The desktop entry, the icons and the metainfo file share one id. An
# installed system has other programs' entries beside it.
if [ -n "$installed" ]; then
    # shellcheck disable=SC2046 # file names without spaces, one word each
    set -- $(grep -l '^Exec=\(.*/\)\{0,1\}zorvanta$' "$share"/applications/*.desktop)
else
    set -- "$share"/applications/*.desktop
fi
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "one desktop entry for zorvanta in share/applications, found: $*"
    exit 1
fi
desktop=$1
id=$(basename "$desktop" .desktop)
case $id in
*.*.*) pass "application id $id" ;;
*) fail "application id $id is not reverse-DNS" ;;
esac

if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate: $out"
fi
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -qx "Exec=$programs/zorvanta" "$desktop" || fail "the desktop entry does not start $programs/zorvanta"

metainfo=$share/metainfo/$id.metainfo.xml
if [ ! -f "$metainfo" ]; then
    fail "no $metainfo"
elif out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) \
    && ! echo "$out" | grep -Eq '^[EWIP]: '; then
    pass "appstreamcli validate, pedantic hints included"
else
    fail "appstreamcli validate: $out"
fi
if [ -f "$metainfo" ]; then
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "the metainfo file does not launch $id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo file has no release $version"
fi

for size in 16 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/$id.png
    if [ ! -f "$icon" ]; then
        fail "no icon $icon"
    elif ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
        fail "$icon is not $size x $size"
    fi
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

# Compressed, as Debian wants them and man reads them anywhere.
for page in zorvanta zorvanta-solve; do
    file=$share/man/man6/$page.6.gz
    if [ ! -f "$file" ]; then
        fail "no manual page $file"
    elif [ "$(man -w "$page" 2>&1)" != "$file" ]; then
        fail "man $page finds $(man -w "$page" 2>&1), not $file"
    elif out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all "$page" 2>&1 >"$scratch/$page.txt") \
        && [ -z "$out" ] && grep -q "$page" "$scratch/$page.txt"; then
        pass "man $page"
    else
        fail "man $page: $out"
    fi
    # Written at install time, so it names where this tree's word list is.
    gzip -dc "$file" | grep -qF "$share/zorvanta/dictionary.txt" \
        || fail "$page.6 does not name $share/zorvanta/dictionary.txt"
done

for f in zorvanta/dictionary.txt zorvanta/LICENSE.dictionary doc/zorvanta/LICENSE; do
    [ -f "$share/$f" ] || fail "share/$f is not installed"
done

# Run from a directory that holds no word list, with data directories that
# hold none either: only the installed tree's own list can be found.
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere" "$scratch/no-data"
export XDG_DATA_HOME="$scratch/no-data" XDG_DATA_DIRS="$scratch/no-data"
cd "$elsewhere"

for program in zorvanta zorvanta-solve; do
    if out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programs/$program" --version 2>&1) \
        && [ "$out" = "$program $version" ]; then
        pass "$program --version"
    else
        fail "$program --version said: $out"
    fi
done

if out=$("$programs/zorvanta-solve" ...../...../БОЧКА/...../..... 2>&1) \
    && [ "$(echo "$out" | head -n 1)" = "1й список: 320" ]; then
    pass "zorvanta-solve finds the installed word list"
else
    fail "zorvanta-solve in $elsewhere: $out"
fi

# The window tells where its words came from when asked to log it.
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="zorvanta.dictionary.info=true" \
    "$programs/zorvanta" >"$scratch/window.log" 2>&1 &
window=$!
expected="zorvanta.dictionary: read $share/zorvanta/dictionary.txt"
seen=""
for _ in $(seq 100); do
    if grep -qF "$expected" "$scratch/window.log"; then
        seen=yes
        break
    fi
    if grep -qF "Cannot open file" "$scratch/window.log" || ! kill -0 "$window" 2>/dev/null; then
        break
    fi
    sleep 0.2
done
if [ -n "$seen" ]; then
    pass "the window finds the installed word list"
else
    fail "the window in $elsewhere: $(cat "$scratch/window.log")"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-install: $failures failed"
    exit 1
fi
echo "check-install: the installed tree is fine"
