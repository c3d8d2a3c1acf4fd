#!/bin/bash
# SPDX-License-Identifier: MIT
# hostile-dictionaries.sh: feeds hostile word list files to the loader and checks
# that each loads or fails with its message, never crashes, and stays within a
# memory bound of 16 MiB plus 40 bytes per kept line and 90 per stored word:
# the list holds each kept line in 32 bytes, sized exactly; building the trie
# takes 8 bytes per line for sorting, when the lines come unsorted, and 9 bytes
# per node, a stored word adding at most ten nodes.
# Usage: scripts/hostile-dictionaries.sh [path to the load_dictionary program]
set -euo pipefail
cd "$(dirname "$0")/.."

probe=$(realpath "${1:-build/release/tests/core/load_dictionary}")
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
# Readable by an unprivileged user, for the case that drops root.
chmod 755 "$work"

failed=0
printf '%-34s %-8s %12s %12s %8s\n' "case" "outcome" "peak KiB" "bound KiB" "seconds"

# check NAME FILE EXPECTED [COMMAND PREFIX...]: EXPECTED is "lines L, words W",
# "loads" when any content is fine, "error" for the missing-file message, or
# "refused" for a file the reader of people's lists will not take.
# With read=--read set, the file goes through that reader.
check() {
    local name=$1 file=$2 expected=$3
    shift 3
    local status=0 start=$EPOCHREALTIME
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -v -o "$work/time" "$@" "$probe" ${read:-} "$file" >"$work/out" 2>"$work/err" || status=$?
        peak=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$work/time")
    else
        "$@" "$probe" ${read:-} "$file" >"$work/out" 2>"$work/err" || status=$?
        peak=$(sed -n 's/^peak memory \([0-9]*\) KiB$/\1/p' "$work/out")
    fi
    local seconds
    seconds=$(awk "BEGIN { print $EPOCHREALTIME - $start }")
    local got lines=0 words=0
    got=$(head -n 1 "$work/out")
    if [[ $got =~ ^lines\ ([0-9]+),\ words\ ([0-9]+)$ ]]; then
        lines=${BASH_REMATCH[1]} words=${BASH_REMATCH[2]}
    fi
    local bound=$((16384 + (lines * 40 + words * 90) / 1024))
    # A case may set a tighter bound of its own.
    if [ -n "${cap:-}" ] && [ "$cap" -lt "$bound" ]; then
        bound=$cap
    fi

    local outcome=ok
    case $expected in
    error)
        [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "Cannot open file $file" ] || outcome=FAILED ;;
    loads)
        [ "$status" -eq 0 ] || outcome=FAILED ;;
    refused)
        [ "$status" -eq 1 ] && grep -q "no word list\|in UTF-16" "$work/err" || outcome=FAILED ;;
    *)
        [ "$status" -eq 0 ] && [ "$got" = "$expected" ] || outcome=FAILED ;;
    esac
    if [ -z "$peak" ] || [ "$peak" -gt "$bound" ]; then
        outcome=FAILED
    fi
    printf '%-34s %-8s %12s %12s %8.2f\n' "$name" "$outcome" "${peak:-?}" "$bound" "$seconds"
    if [ "$outcome" != ok ]; then
        echo "  exit status $status; stdout: $(tr '\n' ' ' <"$work/out"); stderr: $(cat "$work/err")"
        failed=1
    fi
}

# new NAME: a fresh directory for a case, printing the path of its dictionary.txt.
new() {
    mkdir -p "$work/$1"
    echo "$work/$1/dictionary.txt"
}

f=$(new random)
head -c 100M /dev/urandom >"$f"
check "100 MB of random bytes" "$f" loads
rm "$f"

# Random bytes end at their first NUL, a few hundred bytes in; without NULs the
# loader has to go through every line.
f=$(new random-no-nul)
head -c 100M /dev/urandom | tr '\000' '\001' >"$f"
check "100 MB of random bytes, no NUL" "$f" loads
rm "$f"

f=$(new one-line)
head -c 50M /dev/zero | tr '\000' '\300' >"$f"
check "one line of 50 MB" "$f" "lines 0, words 0"
rm "$f"

# Every line end is an empty entry, so this one costs memory in proportion.
f=$(new line-ends)
head -c 10M /dev/zero | tr '\000' '\n' >"$f"
check "10 MiB of nothing but LF" "$f" "lines 10485760, words 0"
rm "$f"

# UTF-8 Cyrillic holds bytes that are no capitals of the word list's code page:
# the file loads, but no word of it is stored.
f=$(new utf8-bom)
printf '\357\273\277\320\232\320\236\320\242\n\320\224\320\236\320\234\n\320\224\320\220\n' >"$f"
check "UTF-8 with a byte-order mark" "$f" "lines 3, words 0"

# Every line a word of ten random capitals: the trees grow a node per letter.
f=$(new random-words)
head -c 8M /dev/urandom | LC_ALL=C tr -dc '\300-\337' | LC_ALL=C fold -w 10 >"$f"
check "1 MB of random ten-letter words" "$f" loads
rm "$f"

# The bundled list a hundred times over: many lines, few words, not sorted as
# a whole. It stays within four times the file's size.
if [ -r data/dictionary.txt ]; then
    f=$(new repeated)
    for _ in $(seq 100); do cat data/dictionary.txt; done >"$f"
    kept=$(LC_ALL=C tr -d '\r' <data/dictionary.txt | LC_ALL=C awk 'length($0) <= 10' | wc -l)
    stored=$(LC_ALL=C tr -d '\r' <data/dictionary.txt | LC_ALL=C grep -x $'[\300-\337]\\{1,10\\}' | LC_ALL=C sort -u | wc -l)
    cap=$((4 * $(stat -c %s "$f") / 1024)) check "the bundled list 100 times" "$f" \
        "lines $((kept * 100)), words $stored"
    rm "$f"
fi

# The reader of the lists people bring: it reads the file once more to sniff
# it, and must hold no more memory than the loader does.
f=$(new utf8-words)
head -c 60M /dev/urandom | LC_ALL=C tr -dc '\300-\337' | head -c 20M | LC_ALL=C fold -w 10 \
    | iconv -f CP1251 -t UTF-8 >"$f"
read=--read check "reader: 40 MB of UTF-8 words" "$f" loads
rm "$f"

f=$(new utf8-one-line)
head -c 25M /dev/zero | tr '\000' '\300' | iconv -f CP1251 -t UTF-8 >"$f"
read=--read check "reader: one UTF-8 line of 50 MB" "$f" "lines 0, words 0"
rm "$f"

f=$(new random)
head -c 100M /dev/urandom >"$f"
read=--read check "reader: 100 MB of random bytes" "$f" refused
rm "$f"

f=$(new utf16)
{ printf '\377\376'; head -c 10M /dev/zero | tr '\000' '\300' | LC_ALL=C fold -w 10 | iconv -f CP1251 -t UTF-16LE; } >"$f"
read=--read check "reader: 20 MB of UTF-16" "$f" refused
rm "$f"

f=$(new line-ends)
head -c 10M /dev/zero | tr '\000' '\n' >"$f"
read=--read check "reader: 10 MiB of nothing but LF" "$f" "lines 10485760, words 0"
rm "$f"

mkdir -p "$work/directory/dictionary.txt"
check "a directory named dictionary.txt" "$work/directory/dictionary.txt" error

f=$(new unreadable)
printf '\312\316\322\r\n' >"$f"
chmod 000 "$f"
if [ "$(id -u)" -ne 0 ]; then
    check "no read permission" "$f" error
elif setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$probe" 2>/dev/null; then
    check "no read permission (as nobody)" "$f" error setpriv --reuid=65534 --regid=65534 --clear-groups
else
    printf '%-34s %s\n' "no read permission" "skipped: root reads any file and cannot drop to nobody here"
fi

exit $failed
