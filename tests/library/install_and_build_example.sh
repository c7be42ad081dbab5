#!/usr/bin/env bash
# The engine library as a host game's developer gets it: installs the build's "library"
# component into a temporary prefix, checks what the prefix holds (the library, the public
# headers and nothing of the program's own), builds examples/host against it once with CMake
# (find_package(Kestrava)) and once with pkg-config alone, and once against the shared library,
# and runs them: they must print the matchday and the cup tie the example plays, the same each time.
# What else a host builds with the pkg-config files (static C programs, a plugin, the headers at
# each C++ standard) is build_as_a_host.sh's.
#   install_and_build_example.sh CMAKE BUILD_DIR SOURCE_DIR WORK_DIR CXX CC
set -euo pipefail
cmake=$1 build=$2 source=$3 work=$4 cxx=$5 cc=$6
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
fail() { echo "install_and_build_example: $*" >&2; exit 1; }

# The development files and the shared library's run-time files, as the two packages install them.
"$cmake" --install "$build" --prefix "$prefix" --component library > "$work/install.log"
"$cmake" --install "$build" --prefix "$prefix" --component runtime >> "$work/install.log"
find "$prefix" -type f | sed "s|^$prefix/||" | sort > "$work/files"
grep -qE '^lib(/[^/]+)?/libkestrava-engine\.a$' "$work/files" || fail "no library in the prefix"
grep -qx 'include/kestrava/match.h' "$work/files" || fail "no public header in the prefix"
grep -qE '/cmake/Kestrava/KestravaConfig\.cmake$' "$work/files" || fail "no CMake package in the prefix"
pc=$(grep -E '/pkgconfig/kestrava-engine\.pc$' "$work/files") || fail "no pkg-config file in the prefix"
# The component is the library alone (and its package's documents): neither the program nor
# an engine-internal header.
if grep -vE '^(include/kestrava/[a-z_]+\.h|lib(/[^/]+)?/(libkestrava-engine\.a|libkestrava\.so\.[0-9]+\.[0-9]+\.[0-9]+|cmake/Kestrava/[A-Za-z-]+\.cmake|pkgconfig/kestrava(-engine)?\.pc)|share/doc/(kestrava-engine-dev|libkestrava[0-9]+)/[A-Za-z.]+)$' "$work/files"; then
    fail "the files above do not belong in the library's installation"
fi
grep -qE '^lib(/[^/]+)?/libkestrava\.so\.[0-9]+\.[0-9]+\.[0-9]+$' "$work/files" || fail "no shared library in the prefix"
# The shared library's links: the SONAME's for the run time, the plain one for linking.
for link in "$prefix"/lib*/libkestrava.so "$prefix"/lib*/*/libkestrava.so; do
    [ -L "$link" ] && [ -L "$(dirname "$link")/$(readelf -d "$link" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')" ] && shared_links=yes
done
[ "${shared_links:-}" = yes ] || fail "the shared library lacks its links (libkestrava.so, its SONAME)"
# What a host builds with the pkg-config files alone: each public header on its own (C++17 and
# later for the C++ ones, a clear error below), C programs linked statically, a plugin of the
# host's own with the static library inside.
"$source/tests/library/build_as_a_host.sh" "$cc" "$cxx" "$source" "$work/as-a-host" "$prefix/$(dirname "$pc")" ||
    fail "a host's build against the prefix failed"

"$cmake" -S "$source/examples/host" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release > "$work/configure.log" || fail "configuring the example failed"
"$cmake" --build "$work/cmake-build" > "$work/build.log" || { cat "$work/build.log" >&2; fail "building the example failed"; }
"$work/cmake-build/kestrava_host" > "$work/cmake.out"

# pkg-config finds the library through the file's own place, wherever the prefix is.
flags=$(PKG_CONFIG_PATH="$prefix/$(dirname "$pc")" pkg-config --cflags --libs kestrava-engine) || fail "pkg-config cannot read $pc"
# shellcheck disable=SC2086  # the flags are words
"$cxx" -std=c++17 -O2 "$source/examples/host/main.cpp" $flags -o "$work/host-pkg-config" || fail "building with pkg-config failed"
"$work/host-pkg-config" > "$work/pkg-config.out"

# And against the shared library, whose C++ API is the same.
libdir="$prefix/$(dirname "$(dirname "$pc")")"
"$cxx" -std=c++17 -O2 "$source/examples/host/main.cpp" -I"$prefix/include" -L"$libdir" -lkestrava -o "$work/host-shared" ||
    fail "building against the shared library failed"
LD_LIBRARY_PATH="$libdir" "$work/host-shared" > "$work/shared.out"

cat "$work/cmake.out"
cmp -s "$work/cmake.out" "$work/pkg-config.out" || fail "the two builds of the example print different matches"
cmp -s "$work/cmake.out" "$work/shared.out" || fail "the example prints other matches against the shared library"
[ "$(grep -c ':[0-9]' "$work/cmake.out")" -eq 5 ] || fail "the example did not print four league results and the cup tie"
# Decided by the provider's own answers, not by the engine's last resort after 100 of them.
grep -qE "decided [0-9]+:[0-9]+ by the provider's answer [1-9][0-9]?$" "$work/cmake.out" ||
    fail "the cup tie was not decided by the example's provider"
echo "the installed library builds and runs the example"
