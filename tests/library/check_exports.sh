#!/usr/bin/env bash
# What the shared library shows a host: its SONAME is libkestrava.so.<soversion>, and its
# dynamic symbol table holds the public API and nothing else: the C interface's functions
# (each one kestrava.h declares, and no other) and members of the C++ classes and functions
# declared in include/kestrava; neither the engine's own functions nor the standard library's
# template instances it uses. Given the static library built from the same sources, every
# function of the public C++ API defined there must be exported too (a class or function added to
# include/kestrava and not to cmake/kestrava.map shows here).
#   check_exports.sh NM READELF LIBRARY SONAME INCLUDE_DIR [STATIC_LIBRARY]
set -euo pipefail
nm=$1 readelf=$2 library=$3 soname=$4 include=$5 static=${6:-}
fail=0
failed() { echo "check_exports: $*" >&2; fail=1; }

actual=$("$readelf" -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
echo "SONAME: $actual"
[ "$actual" = "$soname" ] || failed "the SONAME is '$actual', not $soname"

# Names as the demangler writes them, without their symbol version; the version node itself
# (an absolute symbol) is no function.
"$nm" -D --defined-only --demangle "$library" | awk '$2 != "A"' | cut -d' ' -f3- | sed 's/@@*[A-Z_0-9]*$//' |
    sort -u >"${TMPDIR:-/tmp}/exports.$$"
trap 'rm -f "${TMPDIR:-/tmp}/exports.$$"' EXIT
exports="${TMPDIR:-/tmp}/exports.$$"
echo "$(wc -l <"$exports") symbols exported"

# The public names: the C interface's functions, and the classes, structs, enums and functions
# declared at namespace level in the C++ headers (a name followed by an opening parenthesis at a
# declaration's start).
c_functions=$(grep -h 'KESTRAVA_API' "$include"/kestrava/*.h | grep -oE '\bkestrava_[a-z0-9_]+\(' | tr -d '(' | sort -u)
cxx_names=$(sed -nE 's/^(class|struct|enum class|enum)\s+(KESTRAVA_API\s+)?([A-Z][A-Za-z0-9]*)\b.*/\3/p; s/^[A-Za-z_][A-Za-z_:<>0-9 *&]*[ *&]([A-Z][A-Za-z0-9]*)\(.*/\1/p' \
    "$include"/kestrava/*.h | sort -u)

while IFS= read -r symbol; do
    case "$symbol" in
    kestrava_*)
        grep -qx -- "$symbol" <<<"$c_functions" || failed "exported, but not in the C interface: $symbol" ;;
    kestrava::* | "typeinfo for kestrava::"* | "typeinfo name for kestrava::"* | "vtable for kestrava::"*)
        # Every name of ours in it, the function's own and its parameters' types, is public (an
        # engine function of the same name as a public one takes the engine's own types).
        for name in $(grep -oE 'kestrava::[A-Za-z0-9_]+' <<<"$symbol" | cut -d: -f3 | sort -u); do
            grep -qx -- "$name" <<<"$cxx_names" ||
                failed "exported, but $name is not a class, enum or function of include/kestrava: $symbol"
        done ;;
    *)
        failed "exported, but not the engine's: $symbol" ;;
    esac
done <"$exports"

for function in $c_functions; do
    grep -qx -- "$function" "$exports" || failed "the C interface's $function is not exported"
done
grep -q '^kestrava::MatchEngine::Step()$' "$exports" || failed "the C++ API (kestrava::MatchEngine) is not exported"
if [ -n "$static" ]; then
    "$nm" --defined-only --demangle "$static" 2>/dev/null | awk '$2 == "T"' | cut -d' ' -f3- | grep '^kestrava::' |
        sort -u | while IFS= read -r symbol; do
        public=yes
        for name in $(grep -oE 'kestrava::[A-Za-z0-9_]+' <<<"$symbol" | cut -d: -f3 | sort -u); do
            grep -qx -- "$name" <<<"$cxx_names" || public=no
        done
        if [ $public = yes ] && ! grep -qxF -- "$symbol" "$exports"; then
            echo "check_exports: the public $symbol is not exported (cmake/kestrava.map)" >&2
            echo missing
        fi
    done | grep -q missing && fail=1
fi

[ $fail -eq 0 ] && echo "check_exports: only the public API is exported"
exit $fail
