#!/usr/bin/env bash
# The C# host against the C host: built with mcs, run with mono over the Linux shared library,
# it prints what the C host prints and saves the same match files, byte for byte.
#   check_same_as_c_host.sh MCS MONO LIBRARY_DIR C_HOST WORKDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mcs=$1 mono=$2 libdir=$3 c_host=$4 dir=$5
mkdir -p "$dir/c" "$dir/csharp"
"$mcs" -warnaserror -out:"$dir/csharp_host.exe" "$here/Kestrava.cs" "$here/Program.cs"
files="matchday-1.kmatch matchday-2.kmatch matchday-3.kmatch matchday-4.kmatch cup.kmatch"
(cd "$dir/c" && rm -f $files && "$c_host" >output.txt)
(cd "$dir/csharp" && rm -f $files && LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    "$mono" --debug "$dir/csharp_host.exe" >output.txt)
diff -u "$dir/c/output.txt" "$dir/csharp/output.txt"
for f in $files; do cmp "$dir/c/$f" "$dir/csharp/$f"; done
cat "$dir/csharp/output.txt"
