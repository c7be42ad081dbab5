#!/usr/bin/env bash
# The C# host against the C host: built with mcs, run with mono over the Linux shared library,
# it prints what the C host prints and saves the same match file, byte for byte.
#   check_same_as_c_host.sh MCS MONO LIBRARY_DIR C_HOST WORKDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mcs=$1 mono=$2 libdir=$3 c_host=$4 dir=$5
mkdir -p "$dir/c" "$dir/csharp"
"$mcs" -warnaserror -out:"$dir/csharp_host.exe" "$here/Kestrava.cs" "$here/Program.cs"
(cd "$dir/c" && rm -f cup_tie.kmatch && "$c_host" >output.txt)
(cd "$dir/csharp" && rm -f cup_tie.kmatch && LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    "$mono" --debug "$dir/csharp_host.exe" >output.txt)
diff -u "$dir/c/output.txt" "$dir/csharp/output.txt"
cmp "$dir/c/cup_tie.kmatch" "$dir/csharp/cup_tie.kmatch"
cat "$dir/csharp/output.txt"
