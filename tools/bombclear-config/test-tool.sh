#!/bin/bash
# Runs the built bombclear-config through every command against a temporary directory, with keys
# of its own (--settings), and checks results and error exits.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" == "$2" ] || fail "$3: got [$1], want [$2]"; }
# A failing run: non-zero exit and exactly one line on stderr starting with the tool's name.
expect_error() {
  local what="$1"; shift
  if "$tool" "$@" >"$work/out" 2>"$work/err"; then fail "$what: exit 0"; return; fi
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^bombclear-config: ' "$work/err" || fail "$what: stderr [$(cat "$work/err")]"
}

cat >"$work/settings.json" <<'JSON'
{"DESKey": {"key": "tDeskey8", "iv": "desIV-08"}}
JSON
cat >"$work/other.json" <<'JSON'
{"DESKey": {"key": "oTherKey", "iv": "otherIV8"}}
JSON
printf '{"Version":"1.2","VersionCode":12}' >"$work/plain.json"

# Configuration round trip, and the cipher text as an independent DES-CBC implementation makes it.
"$tool" --settings "$work/settings.json" encrypt-config "$work/plain.json" "$work/Config.json" || fail "encrypt-config exit"
expect_eq "$("$tool" --settings "$work/settings.json" decrypt-config "$work/Config.json")" \
  '{"Version":"1.2","VersionCode":12}' "decrypt-config round trip"
if command -v openssl >/dev/null; then
  want=$(openssl enc -des-cbc -provider legacy -provider default -K "$(printf tDeskey8 | od -An -tx1 | tr -d ' \n')" \
    -iv "$(printf desIV-08 | od -An -tx1 | tr -d ' \n')" -a -A -in "$work/plain.json" 2>/dev/null) &&
    expect_eq "$(cat "$work/Config.json")" "$want" "encrypt-config against openssl"
fi
expect_error "decrypt with another build's key" --settings "$work/other.json" decrypt-config "$work/Config.json"
printf 'not json' >"$work/bad.json"
expect_error "encrypt a non-object" --settings "$work/settings.json" encrypt-config "$work/bad.json" "$work/x"
expect_error "settings without DESKey" --settings "$work/bad.json" decrypt-config "$work/Config.json"
expect_error "missing input" decrypt-config "$work/absent"

# Digests and the patch index.
printf 'abc' >"$work/abc"
expect_eq "$("$tool" md5 "$work/abc")" "900150983cd24fb0d6963f7d28e17f72" "md5"
expect_error "md5 of a missing file" md5 "$work/absent"
mkdir "$work/patches"
printf 'abc' >"$work/patches/UI_!_Atlas"
printf '' >"$work/patches/Config"
printf 'x' >"$work/patches/.patchIndex"
expect_eq "$("$tool" patch-index --version 7 "$work/patches")" \
  '{"Config":{"Version":7,"Size":0.0,"MD5":"d41d8cd98f00b204e9800998ecf8427e"},"UI_!_Atlas":{"Version":7,"Size":3.0,"MD5":"900150983cd24fb0d6963f7d28e17f72"}}' \
  "patch-index"
expect_error "patch-index of a file" patch-index "$work/abc"
expect_error "patch-index bad version" patch-index --version x "$work/patches"

# Bundles: header, one entry per file, refusals.
printf '{"name":"Item"}' >"$work/Item.json"
"$tool" pack-bundle "$work/b" "$work/Item.json" "text:$work/abc" || fail "pack-bundle exit"
expect_eq "$(od -An -tx1 -N12 "$work/b" | tr -d ' \n')" "4243424e0100000002000000" "bundle header"
expect_eq "$(stat -c %s "$work/b")" $((12 + 7 + 4 + 15 + 7 + 3 + 3)) "bundle size"
expect_error "pack a template that is not JSON" pack-bundle "$work/c" "$work/bad.json"
expect_error "pack two entries of one name and kind" pack-bundle "$work/c" "$work/abc" "bytes:$work/abc"
expect_error "pack nothing" pack-bundle "$work/c"
expect_error "unknown command" frobnicate

[ "$failures" -eq 0 ] && echo "all tool checks passed"
exit $((failures > 0))
