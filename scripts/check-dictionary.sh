#!/bin/sh
# SPDX-License-Identifier: MIT
# check-dictionary.sh: rebuilds the bundled word list from the Debian packages and checks it is the committed one, byte for byte.
# Exits 77 (skipped) when the packages scripts/install-deps.sh installs are missing.
set -eu
cd "$(dirname "$0")/.."

for need in /usr/share/hunspell/ru_RU.dic /usr/share/apertium/apertium-rus-ukr/ukr-rus.autogen.bin; do
    if [ ! -r "$need" ]; then
        echo "check-dictionary: skipped: $need is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
if ! command -v lt-print >/dev/null || ! command -v python3 >/dev/null; then
    echo "check-dictionary: skipped: lt-print or python3 is missing (scripts/install-deps.sh installs them)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/make-dictionary "$work/dictionary.txt"
if ! cmp data/dictionary.txt "$work/dictionary.txt"; then
    echo "check-dictionary: scripts/make-dictionary no longer gives data/dictionary.txt:"
    iconv -f CP1251 -t UTF-8 data/dictionary.txt >"$work/old"
    iconv -f CP1251 -t UTF-8 "$work/dictionary.txt" >"$work/new"
    diff "$work/old" "$work/new" | head -20 || true
    exit 1
fi
# Each class of words the recipe has to get right, with the words that must
# be in the list and those that must stay out.
python3 - "$work/dictionary.txt" tests/data/wordlist-classes.txt <<'PY'
import sys
words = set(open(sys.argv[1], encoding="cp1251").read().split())
failed = False
for line in open(sys.argv[2], encoding="utf-8"):
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    name, _, row = line.partition(":")
    for item in row.split():
        wanted = item[0] == "+"
        if (item[1:].upper().replace("Ё", "Е") in words) != wanted:
            print(f"check-dictionary: {name}: {item[1:]} should {'be in' if wanted else 'stay out of'} the list")
            failed = True
sys.exit(failed)
PY
echo "check-dictionary: data/dictionary.txt is what the recipe makes, and each class of words is right"
