#!/bin/sh
# SPDX-License-Identifier: MIT
# check-package.sh: builds the Debian package from a build and checks it as
# Debian and a user would: its fields, its files against the install tree,
# lintian, what apt would pull in on a clean machine, and an install, a run
# and a removal in a copy of this machine.
#
# usage: check-package.sh BUILD_DIR
# Exits 77 (a skip for ctest) when a tool is missing, or when a part cannot
# run here (no package lists, not root) and nothing failed; it says which.
set -eu

here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
}

# --in-copy DEB VERSION SCRATCH: run by the script itself in a mount namespace
# of its own, where a copy-on-write overlay of / stands in for a user's machine.
if [ "${1:-}" = --in-copy ]; then
    deb=$2 version=$3 scratch=$4
    root=$scratch/root
    mkdir -p "$root" "$scratch/upper" "$scratch/work"
    mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$root"
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    cp "$deb" "$root/tmp/zorvanta.deb"
    cp "$here/check-install.sh" "$root/tmp/check-install.sh"
    mkdir -m 1777 "$root/tmp/home"

    dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$scratch/paths"
    while read -r path; do
        if [ -e "$root$path" ]; then
            echo "$path"
        fi
    done <"$scratch/paths" >"$scratch/there-before"

    in_root() {
        chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
    }
    # Everything it needs is on this machine already, and the copy has no
    # network: nothing can be downloaded.
    if in_root apt-get install -y -q --no-install-recommends /tmp/zorvanta.deb \
        >"$scratch/apt-install.log" 2>&1; then
        pass "apt-get install ./$(basename "$deb")"
    else
        cat "$scratch/apt-install.log"
        fail "apt-get install"
        exit 1
    fi

    # As a user: nobody, with Debian's PATH for users (/usr/games on it).
    if chroot --userspec=nobody:nogroup "$root" env -i HOME=/tmp/home LANG=C.UTF-8 \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
        sh /tmp/check-install.sh --installed /usr "$version"; then
        pass "the installed package, as a user"
    else
        fail "the installed package, as a user"
    fi

    if in_root apt-get remove -y -q zorvanta >"$scratch/apt-remove.log" 2>&1; then
        pass "apt-get remove zorvanta"
    else
        cat "$scratch/apt-remove.log"
        fail "apt-get remove"
    fi
    # shellcheck disable=SC2016 # dpkg-query's own format, not the shell's
    status=$(in_root dpkg-query -W -f='${db:Status-Status}' zorvanta 2>/dev/null || true)
    case $status in
    "" | not-installed) pass "dpkg keeps no trace of the package" ;;
    *) fail "dpkg still has the package as $status" ;;
    esac
    left=""
    while read -r path; do
        if [ -e "$root$path" ] && ! grep -qxF "$path" "$scratch/there-before"; then
            left="$left $path"
        fi
    done <"$scratch/paths"
    if [ -z "$left" ]; then
        pass "the removal leaves none of the package's files and folders"
    else
        fail "left behind after the removal:$left"
    fi
    exit $((failures != 0))
fi

build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps lintian apt-get diff; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-package: $tool not found, nothing checked (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
skipped=""

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$scratch/out/zorvanta_${version}_$(dpkg --print-architecture).deb
if cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 && [ -f "$deb" ]; then
    pass "cpack made $(basename "$deb")"
else
    cat "$scratch/cpack.log"
    echo "FAIL: cpack made no $deb"
    exit 1
fi

# --- The control fields -----------------------------------------------------------
field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not the project's $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section), not games"
# Computed by dpkg-shlibdeps from what the programs link: Qt and the C and C++
# runtimes it needs in any case, nothing of the tests or the benchmarks.
depends=$(field Depends | tr ',' '\n' | sed 's/(.*//; s/[[:space:]]//g')
echo "$depends" | grep -qx libqt6widgets6 || fail "Depends lacks libqt6widgets6: $(field Depends)"
for name in $depends; do
    case $name in
    libc6 | libgcc-s1 | libstdc++6 | libqt6*) ;;
    *) fail "Depends on $name, which is neither Qt nor a runtime of C or C++" ;;
    esac
done
pass "Version $version, Section games, Depends: $(field Depends)"

# --- The files against the install tree ---------------------------------------------
# The same build installed at /usr, stripped, programs in games, with the
# package's own files: the package must hold that tree and nothing else.
tree=$scratch/tree
for component in "" deb; do
    DESTDIR=$tree ZORVANTA_PROGRAMS_DIR=games \
        cmake --install "$build" --prefix /usr --strip ${component:+--component "$component"} \
        >>"$scratch/install.log" 2>&1 || {
        cat "$scratch/install.log"
        echo "FAIL: cmake --install"
        exit 1
    }
done
dpkg-deb --extract "$deb" "$scratch/unpacked"
if out=$(diff -r --no-dereference "$tree" "$scratch/unpacked" 2>&1); then
    pass "the package holds the install tree, byte for byte, and nothing else"
else
    fail "the package and the install tree differ:
$out"
fi
# Owned by root, and only the programs executable.
out=$(dpkg-deb --contents "$deb" | awk '
    $2 != "root/root" { print "owner " $2 ": " $6 }
    /^d/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $6 }
    /^-/ && $6 ~ /^\.\/usr\/games\// && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6 }
    /^-/ && $6 !~ /^\.\/usr\/games\// && $1 != "-rw-r--r--" { print "mode " $1 ": " $6 }
    /^[^-d]/ { print "neither file nor folder: " $6 }')
if [ -z "$out" ]; then
    pass "root owns every file; only the two programs are executable"
else
    fail "owners and modes: $out"
fi
changelog=$(gzip -dc "$scratch/unpacked/usr/share/doc/zorvanta/changelog.gz" | head -n 1)
case $changelog in
"zorvanta ($version) "*) pass "the changelog's last entry is $version" ;;
*) fail "the changelog's last entry is not for $version: $changelog (packaging/changelog)" ;;
esac

# --- lintian -------------------------------------------------------------------------
# No error and no warning; what stays is overridden, with its reason, in
# packaging/lintian-overrides. Infos are shown too.
if lintian --display-info --show-overrides --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
    pass "lintian: no error, no warning left"
else
    fail "lintian"
fi
sed 's/^/  lintian: /' "$scratch/lintian.log" | grep -v "running with root privileges" || true

# --- A clean machine --------------------------------------------------------------------
# apt's answer for a machine with nothing installed yet: the package must be
# installable and pull in what Qt itself pulls in, nothing more. The two
# questions are asked at once: each takes apt a while.
if ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    : >"$scratch/nothing-installed"
    pulled() {
        apt-get --simulate -q -o Dir::State::status="$scratch/nothing-installed" install "$@" >"$scratch/$name.log" 2>&1 \
            && sed -n 's/^Inst \([^ ]*\).*/\1/p' "$scratch/$name.log" | sort >"$scratch/$name"
    }
    name=with-package pulled "$deb" &
    simulation=$!
    # shellcheck disable=SC2046 # the recommended packages, one word each
    name=with-qt pulled libqt6widgets6 $(field Recommends | tr ',' ' ') || true
    wait "$simulation" || true
    if [ -s "$scratch/with-package" ] && [ -s "$scratch/with-qt" ]; then
        extra=$(comm -23 "$scratch/with-package" "$scratch/with-qt" | grep -vx zorvanta || true)
        if [ -z "$extra" ]; then
            pass "on a clean machine apt installs it with $(wc -l <"$scratch/with-qt") packages, all pulled in by Qt"
        else
            fail "on a clean machine the package also pulls in: $(echo "$extra" | tr '\n' ' ')"
        fi
    else
        cat "$scratch/with-package.log" "$scratch/with-qt.log"
        fail "apt cannot install the package on a clean machine"
    fi
else
    echo "not checked: what apt would pull in (no package lists here: apt-get update)"
    skipped="$skipped clean-machine"
fi

# --- Installed, used and removed --------------------------------------------------
if [ "$(id -u)" -eq 0 ] && unshare --mount --net true 2>/dev/null; then
    if unshare --mount --net --fork sh "$0" --in-copy "$deb" "$version" "$scratch/copy"; then
        :
    else
        failures=$((failures + 1))
    fi
else
    echo "not checked: installing the package in a copy of this machine (needs root for unshare and mount)"
    skipped="$skipped install"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-package: $failures failed"
    exit 1
fi
if [ -n "$skipped" ]; then
    echo "check-package: the rest is fine; not checked here:$skipped"
    exit 77
fi
echo "check-package: the package is fine"
