#!/usr/bin/env bash
# The C# host against the C host: built with mcs, run with mono over the Linux shared library,
# it prints what the C host prints and saves the same match files, byte for byte.
#   check_same_as_c_host.sh MCS MONO LIBRARY_DIR C_HOST WORKDIR
# It runs as on a player's machine, where only the run-time package (libkestrava0) is installed:
# the one folder it searches holds the library under its SONAME, libkestrava.so.0, and no
# libkestrava.so link (that is the development package's). LIBRARY_DIR is a build folder or the
# run-time package unpacked (scripts/check_package). Without csharp_host.exe.config the same
# program must fail with exit 1, say what to install and print the whole exception.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mcs=$1 mono=$2 libdir=$3 c_host=$4 dir=$5
[ -e "$libdir/libkestrava.so.0" ] || { echo "no libkestrava.so.0 in $libdir" >&2; exit 1; }
rm -rf "$dir/lib" "$dir/unmapped"
mkdir -p "$dir/c" "$dir/csharp" "$dir/lib" "$dir/unmapped"
ln -s "$(cd "$libdir" && pwd)/libkestrava.so.0" "$dir/lib/libkestrava.so.0"
"$mcs" -warnaserror -out:"$dir/csharp_host.exe" "$here/Kestrava.cs" "$here/Program.cs"
cp "$here/csharp_host.exe.config" "$dir/"
files="matchday-1.kmatch matchday-2.kmatch matchday-3.kmatch matchday-4.kmatch cup.kmatch"
(cd "$dir/c" && rm -f $files && "$c_host" >output.txt)
# Only that folder: a libkestrava.so found on an inherited path would hide a missing map.
(cd "$dir/csharp" && rm -f $files && LD_LIBRARY_PATH="$dir/lib" "$mono" --debug "$dir/csharp_host.exe" >output.txt)
diff -u "$dir/c/output.txt" "$dir/csharp/output.txt"
for f in $files; do cmp "$dir/c/$f" "$dir/csharp/$f"; done

cp "$dir/csharp_host.exe" "$dir/unmapped/"
status=0
(cd "$dir/unmapped" && LD_LIBRARY_PATH="$dir/lib" "$mono" --debug csharp_host.exe >output.txt 2>errors.txt) || status=$?
unmapped_fails=yes
[ $status -eq 1 ] || unmapped_fails="no: exit $status"
for text in "install libkestrava0" "System.DllNotFoundException" "Kestrava.Native.kestrava_version"; do
    grep -qF "$text" "$dir/unmapped/errors.txt" || unmapped_fails="no: \"$text\" missing"
done
if [ "$unmapped_fails" != yes ]; then
    echo "without csharp_host.exe.config the host should fail with the whole exception ($unmapped_fails):" >&2
    cat "$dir/unmapped/errors.txt" >&2
    exit 1
fi
cat "$dir/csharp/output.txt"
echo "without csharp_host.exe.config: exit 1, $(head -n 2 "$dir/unmapped/errors.txt" | tail -n 1)"
