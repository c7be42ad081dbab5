#!/usr/bin/env bash
# What a host's developer builds against the installed engine library, with its pkg-config files
# alone (install_and_build_example.sh runs it on a prefix of `cmake --install`,
# scripts/check_package on the Debian packages unpacked):
#  - the pkg-config files give clean ${prefix}-based paths that hold the headers and libraries;
#  - every C++ header compiles on its own at C++17 and C++20 and stops a compile at C++11 and
#    C++14 with the one message that names the standard; the C headers compile as C99 and as
#    C++11;
#  - a C program linked statically with `pkg-config --static` (kestrava and -static, a program
#    that needs no shared library at all; kestrava-engine, the engine in the program) runs;
#  - a host's own plugin (a shared object, C++) with the static library inside links with
#    -z defs, exports none of the engine's functions, and plays the very cup ties the engine in the
#    program that loads it plays.
#   build_as_a_host.sh CC CXX SOURCE_DIR WORK_DIR PKG_CONFIG_DIR [PREFIX]
# PREFIX: where the files are when the pkg-config files name another prefix (a package unpacked
# into a temporary root names /usr); it is given to pkg-config as its prefix.
set -euo pipefail
cc=$1 cxx=$2 source=$3 work=$4 pc_dir=$5 prefix=${6:-}
rm -rf "$work"
mkdir -p "$work"
here="$source/tests/library"
fail() { echo "build_as_a_host: $*" >&2; exit 1; }
pc() {
    if [ -n "$prefix" ]; then
        PKG_CONFIG_LIBDIR="$pc_dir" pkg-config --define-variable=prefix="$prefix" "$@"
    else
        PKG_CONFIG_LIBDIR="$pc_dir" pkg-config "$@"
    fi
}

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
first_error() { grep -m 1 'error' "$work/compile.txt" || true; }

echo "== pkg-config paths"
for module in kestrava kestrava-engine; do
    file="$pc_dir/$module.pc"
    own_prefix=$(sed -n 's/^prefix=//p' "$file")
    case "$own_prefix" in
        *..* | *//* | */ | *pkgconfig*) fail "$module.pc: its prefix $own_prefix is no clean path";;
        /*) ;;
        *) fail "$module.pc: its prefix $own_prefix is no absolute path";;
    esac
    # shellcheck disable=SC2016  # ${prefix} as the file has it
    grep -qx 'libdir=${prefix}/.*' "$file" || fail "$module.pc: libdir is not \${prefix}-based"
    # shellcheck disable=SC2016
    grep -qx 'includedir=${prefix}/.*' "$file" || fail "$module.pc: includedir is not \${prefix}-based"
    flags=$(pc --static --cflags --libs $module) || fail "pkg-config cannot read $module.pc"
    echo "$module.pc: prefix=$own_prefix; pkg-config --static --cflags --libs: $flags"
    [ -f "$(pc --variable=includedir $module)/kestrava/kestrava.h" ] || fail "$module.pc: no headers in its includedir"
done
[ -f "$(pc --variable=libdir kestrava-engine)/libkestrava-engine.a" ] || fail "kestrava-engine.pc: no static library in its libdir"

echo "== the headers and the C++ standard"
cflags=$(pc --cflags kestrava)
includes="$(pc --variable=includedir kestrava)/kestrava"
# compile LANGUAGE STANDARD HEADER: the header alone (and a declaration, as C has no empty file);
# what the compiler says goes into compile.txt.
compile() {
    local compiler=$cxx
    [ "$1" = c ] && compiler=$cc
    # shellcheck disable=SC2086  # the flags are words
    printf '#include <kestrava/%s>\ntypedef int header_alone;\n' "$3" | "$compiler" -std="$2" -Wall -Wextra -pedantic -Werror -fsyntax-only $cflags \
        -x "$1" - >"$work/compile.txt" 2>&1
}
cxx_headers=0
for path in "$includes"/*.h; do
    header=$(basename "$path")
    if [ "$header" = cxx_standard.h ] || grep -q '^#include "kestrava/cxx_standard.h"' "$path"; then
        cxx_headers=$((cxx_headers + 1))
        for standard in c++17 c++20; do
            compile c++ $standard "$header" || { cat "$work/compile.txt" >&2; fail "$header does not compile on its own as $standard"; }
        done
        for standard in c++11 c++14; do
            ! compile c++ $standard "$header" || fail "$header compiles as $standard"
            case "$(first_error)" in
                *"need C++17 or later"*) ;;
                *) cat "$work/compile.txt" >&2; fail "$header as $standard: the first error does not name the standard";;
            esac
        done
    else
        compile c c99 "$header" || { cat "$work/compile.txt" >&2; fail "$header does not compile as C99 (a C++ header includes kestrava/cxx_standard.h first)"; }
        compile c++ c++11 "$header" || { cat "$work/compile.txt" >&2; fail "$header does not compile as C++11"; }
    fi
done
[ $cxx_headers -ge 2 ] || fail "no C++ headers in $includes"
compile c++ c++14 match.h || true
echo "$cxx_headers C++ headers; match.h as C++14: $(first_error | sed 's/^.*error: //')"

echo "== C programs linked statically"
# shellcheck disable=SC2046  # the flags are words
"$cc" -std=c99 -static "$here/c_interface_check.c" $(pc --static --cflags --libs kestrava) -o "$work/c-static" ||
    fail "a C program does not link with -static and pkg-config --static kestrava"
[ -z "$(needed "$work/c-static")" ] || fail "the -static C program needs shared libraries: $(needed "$work/c-static")"
"$work/c-static" || fail "the C program linked with -static failed"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -pedantic "$here/plugin_loader.c" $(pc --static --cflags --libs kestrava-engine) -ldl \
    -o "$work/plugin-loader" || fail "a C program does not link with pkg-config --static kestrava-engine"
case " $(needed "$work/plugin-loader" | tr '\n' ' ')" in *" libkestrava"*) fail "the C program needs the shared library";; esac

echo "== a host's plugin with the static library inside"
# shellcheck disable=SC2046
"$cxx" -std=c++17 -Wall -Wextra -shared -fPIC -fvisibility=hidden "$here/host_plugin.cpp" \
    $(pc --cflags --libs kestrava-engine) -Wl,--exclude-libs,ALL -Wl,-z,defs -o "$work/libhost_plugin.so" ||
    fail "the static library does not link into a shared object"
case " $(needed "$work/libhost_plugin.so" | tr '\n' ' ')" in *" libkestrava"*) fail "the plugin needs the shared library";; esac
# --exclude-libs keeps the engine inside: another engine in the same process (libkestrava.so, a
# second plugin) cannot take the place of this one's functions.
exports=$(nm -D --defined-only "$work/libhost_plugin.so" | awk '{print $3}')
! grep -E '^kestrava_|8kestrava11MatchEngine' <<<"$exports" || fail "the plugin exports the engine's functions (above)"
"$work/plugin-loader" "$work/libhost_plugin.so" || fail "the plugin does not play as the program's engine does"
echo "a host builds with the library's pkg-config files alone"
