#!/usr/bin/env bash
# The Debian symbols file of the runtime package (packaging/libkestrava0.symbols, which goes into
# the package as DEBIAN/symbols) against the built library, as dpkg-gensymbols checks it when a
# package is built: a symbol the library gained or lost and the file does not list fails.
#   check_symbols.sh LIBRARY SOURCE_DIR
#   check_symbols.sh --write LIBRARY SOURCE_DIR     what scripts/update_abi runs: new symbols are
#                                                   listed with the project's version
set -euo pipefail
write=no
if [ "${1:-}" = "--write" ]; then write=yes; shift; fi
library=$1 source=$2
command -v dpkg-gensymbols >/dev/null || { echo "check_symbols: dpkg-gensymbols is missing (scripts/setup installs dpkg-dev)" >&2; exit 1; }
version=$(sed -nE 's/^project\(Kestrava VERSION ([0-9.]+).*/\1/p' "$source/CMakeLists.txt")
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[libkestrava\.so\.\(.*\)\]/\1/p')
package=libkestrava$soname
symbols="$source/packaging/$package.symbols"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
basis=()
if [ -f "$symbols" ]; then
    basis=(-I"$symbols")
elif [ "$write" = no ]; then
    echo "check_symbols: no $symbols for $package: scripts/update_abi writes it" >&2
    exit 1
fi

if [ "$write" = yes ]; then
    dpkg-gensymbols -q -p"$package" -v"$version" -e"$library" "${basis[@]}" -O"$work/out"
    # A package built against it depends on the development package's version.
    grep -q '^\* Build-Depends-Package:' "$work/out" ||
        sed -i '1a * Build-Depends-Package: kestrava-engine-dev' "$work/out"
    find "$source/packaging" -name 'libkestrava*.symbols' ! -name "$package.symbols" -delete
    cp "$work/out" "$symbols"
    echo "check_symbols: wrote $symbols ($(grep -c '^ ' "$symbols") symbols)"
    exit 0
fi
dpkg-gensymbols -c4 -p"$package" -v"$version" -e"$library" -I"$symbols" -O"$work/out" ||
    { echo "check_symbols: $symbols does not list the library's symbols (the difference above):" \
        "scripts/update_abi brings it up to date" >&2; exit 1; }
echo "check_symbols: $symbols lists the $(grep -c '^ ' "$symbols") symbols of $(basename "$library")"
