# The start shared by the desktop tests, sourced by each with its own arguments
# (PROGRAM [FOLDER FOR THE SCREENSHOTS]) and the tools it needs in `needed_tools`.
# A missing tool fails the test by name rather than leaving it out: scripts/setup installs
# them. Sets program, shots and work (a temporary folder removed at exit); settings go to a
# folder of our own, never the user's, and the program gets a real window platform.
for tool in $needed_tools; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
program="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
mkdir -p "$shots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM
