#!/usr/bin/env bash
# check_exports.sh LIBRARY NM READELF: the shared library's SONAME is libkestrava.so.0 and it
# exports only the engine's own names: the C interface (kestrava_*) and the C++ library
# (kestrava::MatchEngine and the few free functions of the public headers). Nothing of the
# engine's insides, and no copy of the C++ standard library's names.
set -euo pipefail
library=$1 nm_tool=$2 readelf_tool=$3
fail() { echo "check_exports: $*" >&2; exit 1; }

soname=$("$readelf_tool" -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
[ "$soname" = "libkestrava.so.0" ] || fail "SONAME is '$soname', not libkestrava.so.0"

# Without the version node's own entry (KESTRAVA_0).
exported=$("$nm_tool" -D --defined-only "$library" | awk '$2 != "A" {print $3}' | sed 's/@@*KESTRAVA_0$//' | c++filt)
allowed='^(kestrava_[a-z_]+|kestrava::MatchEngine::.*|kestrava::(Version|VersionNumber|TickLogHeader|EventKindKey|InputOutcomeText)(\[abi:cxx11\])?\(.*|(typeinfo|typeinfo name|vtable) for kestrava::MatchEngine.*)$'
others=$(echo "$exported" | grep -vE "$allowed" || true)
if [ -n "$others" ]; then
    echo "$others" >&2
    fail "the names above are exported but are not the engine's API"
fi
for name in kestrava_match_new kestrava_run_to_end kestrava_error_message 'kestrava::MatchEngine::RunToEnd()'; do
    echo "$exported" | grep -qxF "$name" || fail "$name is not exported"
done
echo "libkestrava.so.0 exports $(echo "$exported" | wc -l) names, all the engine's own"
