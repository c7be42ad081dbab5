#!/usr/bin/env bash
# The installer and the portable zip under wine, in a new private prefix, in a virtual X
# server with a window manager:
#   check_installer.sh SETUP_EXE PORTABLE_ZIP WORKDIR
# - the installer runs silently (/S) for the user, without administrator rights: the program's
#   files land in the user's programs folder and are the portable zip's files, byte for byte;
#   nothing is written outside the user's folders;
# - the Start-menu entry is there and its target is the installed program, which it starts
#   (the window comes, two Escs close it);
# - the uninstaller is listed under the user's installed programs, and run silently it removes
#   every installed file, the folder, the Start-menu entry and the listing;
# - run by hand, the installer's Next leads from its welcome to the licence (screenshots in
#   WORKDIR), and Cancel there installs nothing.
set -euo pipefail
if [ -z "${KESTRAVA_INSIDE_X:-}" ]; then
  export KESTRAVA_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" "$@"
fi
setup=$(realpath "$1") zip=$(realpath "$2") work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix"
# shellcheck source=wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
openbox >/dev/null 2>&1 &
wm=$!
trap 'wine_wait; kill $wm 2>/dev/null || true' EXIT
sleep 1

folder="$user_dir/AppData/Local/Programs/Kestrava"
entry="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kestrava.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrava'
files="LICENSE.txt README.txt kestrava-cli.exe kestrava.exe kestrava.ico uninstall.exe"

# ---- Installing silently --------------------------------------------------------------------
before="$work/before"
touch "$before"
sleep 1
"$wine_run" "$setup" /S || fail "the installer ended with status $?"
wine_wait
[ "$(cd "$folder" 2>/dev/null && ls | tr '\n' ' ')" = "$files " ] ||
  fail "installed: '$(ls "$folder" 2>&1 | tr '\n' ' ')', not '$files'"
mkdir -p "$work/zip"
(cd "$work/zip" && python3 -m zipfile -e "$zip" .)
portable=$(ls -d "$work"/zip/*/)
[ "$(cd "$portable" && ls | tr '\n' ' ')" = "${files% uninstall.exe} " ] || fail "the zip holds $(ls "$portable")"
for f in ${files% uninstall.exe}; do cmp "$folder/$f" "$portable/$f" || fail "$f differs between the installer and the zip"; done
# Wine keeps its own books in the prefix (registry files, its windows folder); everything the
# installer wrote on the Windows drive is in the user's folder.
outside=$(cd "$WINEPREFIX/drive_c" && find . -path ./users -prune -o -path ./windows -prune -o -newer "$before" -type f -print)
[ -z "$outside" ] || fail "the installer wrote outside the user's folders: $outside"
grep -rlis kestrava "$WINEPREFIX/drive_c/windows" && fail "the installer wrote into the Windows folder"

# ---- The Start-menu entry and the listing ----------------------------------------------------
[ -f "$entry" ] || fail "no Start-menu entry at $entry"
target=$(python3 - "$entry" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
pos = 0x4C
if flags & 1:  # an item list of the target comes first
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
if not flags & 2:
    sys.exit("the shortcut has no link information")
header = struct.unpack_from("<I", data, pos + 4)[0]
if header >= 0x24:  # the path in UTF-16
    at = pos + struct.unpack_from("<I", data, pos + 0x1C)[0]
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    print(data[at:end].decode("utf-16-le"))
else:
    at = pos + struct.unpack_from("<I", data, pos + 0x10)[0]
    print(data[at:data.index(b"\0", at)].decode("latin-1"))
PY
)
expected="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Kestrava\\kestrava.exe"
[ "${target,,}" = "${expected,,}" ] || fail "the Start-menu entry starts '$target', not '$expected'"
"$wine_run" reg query "$key" /v DisplayName 2>/dev/null | grep -q Kestrava || fail "the uninstaller is not listed under $key"
uninstall=$("$wine_run" reg query "$key" /v QuietUninstallString 2>/dev/null | sed -n 's/.*REG_SZ *//p' | tr -d '\r')
[ -n "$uninstall" ] || fail "no QuietUninstallString under $key"

# The entry starts the program, as a click in the Start menu does (through the shell).
"$wine_run" start "$("$wine_run" winepath -w "$entry" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1 &
wid=$(window '^Игра$' 30) || fail "the Start-menu entry did not start the program"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 1
shot "$work/started_from_the_menu.png"
xdotool key Escape
sleep 0.5
xdotool key Escape
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Игра$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Игра$' >/dev/null 2>&1 && fail "the program started from the menu did not close"
wine_wait

# ---- Uninstalling silently ---------------------------------------------------------------------
# The uninstaller copies itself to the temporary folder and goes on from there, so the folder
# it removes can go too: it is waited for by what it leaves.
# The listed command is a quoted program and its options, as Windows runs it.
program=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$uninstall") options=$(sed -n 's/^"[^"]*" *//p' <<<"$uninstall")
[ -n "$program" ] || fail "the listed uninstall command '$uninstall' is not a quoted program"
# shellcheck disable=SC2086
"$wine_run" "$program" $options >/dev/null 2>&1 || fail "the uninstaller ended with status $?"
for _ in $(seq 300); do [ ! -e "$folder" ] && [ ! -e "$entry" ] && break; sleep 0.1; done
wine_wait
[ ! -e "$folder" ] || fail "the uninstaller left $(ls -A "$folder" | tr '\n' ' ') in $folder"
[ ! -e "$entry" ] || fail "the uninstaller left the Start-menu entry"
"$wine_run" reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left its listing under $key"
"$wine_run" reg query 'HKCU\Software\Kestrava' >/dev/null 2>&1 && fail "the uninstaller left HKCU\\Software\\Kestrava"

# ---- The installer's pages, as a person goes through them: the licence is shown ---------------
"$wine_run" "$setup" >/dev/null 2>&1 &
pid=$!
page=$(window 'Kestrava .* Setup|Установка' 30) || fail "the installer showed no window"
xdotool windowactivate --sync "$page" >/dev/null 2>&1 || true
sleep 0.5
shot "$work/installer_welcome.png"
xdotool key Return  # Next
sleep 1
shot "$work/installer_licence.png"
same "$work/installer_welcome.png" "$work/installer_licence.png" && fail "Next did not go on from the welcome page"
xdotool key Escape  # Cancel: nothing is installed
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the installer did not end on Cancel"
wait "$pid" || true
[ ! -e "$folder" ] || fail "the installer cancelled on its licence page installed something"

echo "ok: installed ($files), started from the Start menu, uninstalled without a trace; its licence page shown"
