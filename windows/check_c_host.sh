#!/usr/bin/env bash
# The C host built for Windows and run under wine against its Linux build:
#   check_c_host.sh LINUX_C_HOST WINE_RUN C_HOST_EXE WORKDIR
# Both print the same text and save the same match files, byte for byte. The one difference
# allowed is Windows' own line end on the console: a C program's standard output in text mode
# ends its lines in CR LF there, so that CR is taken off before comparing.
set -euo pipefail
linux=$1 wine_run=$2 exe=$3 dir=$4
mkdir -p "$dir/linux" "$dir/windows"
files="matchday-1.kmatch matchday-2.kmatch matchday-3.kmatch matchday-4.kmatch cup.kmatch"
(cd "$dir/linux" && rm -f $files && "$linux" >output.txt)
(cd "$dir/windows" && rm -f $files && "$wine_run" "$exe" >output_crlf.txt && sed 's/\r$//' output_crlf.txt >output.txt)
diff -u "$dir/linux/output.txt" "$dir/windows/output.txt"
for f in $files; do cmp "$dir/linux/$f" "$dir/windows/$f"; done
echo "the same output ($(wc -l <"$dir/linux/output.txt") lines) and the same match files"
