#!/usr/bin/env python3
"""The real program under random use: starts Kestrava in an X display a number of times with
different match seeds, and at random moments clicks its links, pictures, lists and buttons,
presses its keys and closes its windows with xdotool, the way a restless user would.

Every run must end when the window is closed (or earlier only when a closing action was
taken), within a time bound, with exit status 0, without a sanitizer report, with the match
clock never past 90:00 in this league match, and with no window of the program left behind.
Every run also saves its match (`--save-match`, beside the log): played headless, that file
must give the window's tick log byte for byte, and a failing run's log entry names the one
command that plays its match again.

Each action is logged with its time, the match minute and tick, and which windows were up, so
a failing run can be replayed: `--replay LOG --run K` repeats run K's actions at the same
moments (the same script seed replays the same choices too, as long as the program answers
the same way).

Needs an X display (run it under `xvfb-run -a -s "-screen 0 2560x1700x24 -dpi 96"`, large enough
for the match screen at zoom 4), xdotool and the
program built with or without the sanitizers. Standard library only.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Window titles as the screens set them.
MATCH, STAT, CHANGE = "Игра", "Статистика", "Замена игроков"

# Design sizes of the screens; every point below is in design units of its screen.
DESIGN = {MATCH: (754, 508), STAT: (613, 413), CHANGE: (280, 164)}

# Click targets: (screen, left, top, width, height) in design units.
TARGETS = {
    "stat_link": (MATCH, 61, 402, 111, 20),
    "change_link": (MATCH, 80, 422, 73, 20),
    "close_picture": (MATCH, 684, 462, 54, 35),
    "pitch": (MATCH, 144, 184, 465, 145),
    "score": (MATCH, 224, 101, 317, 46),
    "credits": (MATCH, 254, 401, 286, 40),
    "match_window": (MATCH, 0, 0, 754, 508),
    "stat_exit": (STAT, 532, 362, 80, 50),
    "stat_window": (STAT, 0, 0, 613, 413),
    "pitch_list": (CHANGE, 8, 8, 129, 143),
    "bench_list": (CHANGE, 144, 8, 129, 52),
    "substitute": (CHANGE, 172, 104, 73, 16),
    "change_exit": (CHANGE, 186, 128, 46, 16),
    "change_window": (CHANGE, 0, 0, 280, 164),
}
KEYS = ["space", "F11", "plus", "minus", "ctrl+plus", "ctrl+minus", "Escape", "m", "1", "2", "3", "4",
        "Left", "Right", "Home", "End", "Prior", "Next", "r"]
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       r"SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer")


class Failure(Exception):
    pass


def xdo(*args, check=True):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=20)
    if check and result.returncode != 0:
        return ""
    return result.stdout


class Run:
    def __init__(self, opts, index, program_seed, script_seed, log, replay=None):
        self.opts = opts
        self.index = index
        self.program_seed = program_seed
        self.rng = random.Random(script_seed)
        self.script_seed = script_seed
        self.log = log
        self.replay = replay
        self.dir = tempfile.mkdtemp(prefix="kestrava-random-use-")
        self.trace = os.path.join(self.dir, "trace.csv")
        self.proc = None
        self.start = 0.0
        self.base_scale = None       # the match screen's scale at zoom 1, from its first geometry
        self.last_closing = None      # when the last closing action was taken

    # ---- Logging and state ---------------------------------------------------------------
    def now(self):
        return time.monotonic() - self.start

    def note(self, text):
        self.log.write(f"  +{self.now():7.3f}s {text}\n")
        self.log.flush()

    def match_state(self):
        """(tick, MatchEvent, PlayPhase, MatchMinute) from the last full line of the tick log."""
        try:
            with open(self.trace, "rb") as f:
                f.seek(0, os.SEEK_END)
                size = f.tell()
                f.seek(max(0, size - 8192))
                tail = f.read().decode("ascii", "replace")
        except OSError:
            return None
        lines = tail.split("\n")[:-1]  # the part after the last newline may be half written
        for line in reversed(lines):
            cells = line.split(",")
            if len(cells) > 5 and cells[0].isdigit():
                return int(cells[0]), int(cells[1]), int(cells[2]), int(cells[4])
        return None

    def windows(self):
        """Visible windows of the program: {title: (id, x, y, width, height)}; others by id."""
        found = {}
        for wid in xdo("search", "--onlyvisible", "--pid", self.proc.pid, check=False).split():
            # Qt adds the program's name to a title ("Игра — Kestrava").
            name = xdo("getwindowname", wid, check=False).strip().split(" \u2014 ")[0]
            geometry = dict(re.findall(r"(\w+)=(-?\d+)", xdo("getwindowgeometry", "--shell", wid, check=False)))
            if not {"X", "Y", "WIDTH", "HEIGHT"} <= geometry.keys():
                continue
            found[name or f"window {wid}"] = (wid, int(geometry["X"]), int(geometry["Y"]),
                                              int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        return found

    def content_box(self, screen, geometry):
        """Where the screen's design area lies on the display: (left, top, scale x, scale y)."""
        _, x, y, w, h = geometry
        dw, dh = DESIGN[screen]
        if screen == MATCH:
            if self.base_scale is None:
                self.base_scale = w / dw
            display = xdo("getdisplaygeometry", check=False).split()
            # Full screen: the screen sits centred on black at the largest whole zoom that fits.
            if len(display) == 2 and (w, h) == (int(display[0]), int(display[1])) and abs(w / h - dw / dh) > 0.02:
                zoom = max(1, int(min(w / (dw * self.base_scale), h / (dh * self.base_scale))))
                s = zoom * self.base_scale
                return x + (w - dw * s) / 2, y + (h - dh * s) / 2, s, s
        return x, y, w / dw, h / dh

    # ---- Actions -------------------------------------------------------------------------
    @staticmethod
    def design_point(target, fx, fy):
        _, left, top, width, height = TARGETS[target]
        # Keep two design pixels inside the target so a rounding never lands next to it.
        return left + 2 + fx * max(0, width - 4), top + 2 + fy * max(0, height - 4)

    def point(self, target, fx, fy, up):
        screen = TARGETS[target][0]
        if screen not in up:
            return None
        ox, oy, sx, sy = self.content_box(screen, up[screen])
        px, py = self.design_point(target, fx, fy)
        return int(round(ox + px * sx)), int(round(oy + py * sy))

    def on_close_picture(self, target, fx, fy):
        """True when the point falls on the match screen's close picture: its own target, or
        a wider one that covers it (the whole window)."""
        if TARGETS[target][0] != MATCH:
            return False
        px, py = self.design_point(target, fx, fy)
        _, left, top, width, height = TARGETS["close_picture"]
        return left - 2 <= px <= left + width + 2 and top - 2 <= py <= top + height + 2

    def perform(self, action, up):
        kind = action[0]
        if kind == "key":
            # Keys go to the window under the pointer: the topmost one the program shows.
            top = up.get(CHANGE) or up.get(STAT) or up.get(MATCH)
            if top:
                xdo("windowfocus", top[0], check=False)
            xdo("key", "--clearmodifiers", action[1], check=False)
            if action[1] == "Escape":
                self.allow_exit()
            return
        if kind in ("click", "double", "move"):
            target, fx, fy = action[1], float(action[2]), float(action[3])
            at = self.point(target, fx, fy, up)
            if at is None:
                return
            if kind == "move":
                xdo("mousemove", at[0], at[1], check=False)
                return
            if self.on_close_picture(target, fx, fy) and STAT not in up and CHANGE not in up:
                self.allow_exit()
            repeat = ["--repeat", "2", "--delay", action[4]] if kind == "double" else []
            xdo("mousemove", at[0], at[1], "click", *repeat, "1", check=False)
            return
        if kind == "wait":
            time.sleep(float(action[1]))
            return
        raise ValueError(f"unknown action {action}")

    def allow_exit(self):
        # A closing action was taken: the program may end in the next seconds. (A click on the
        # close picture while a banner is up is lost, so this does not last.)
        self.last_closing = time.monotonic()

    def exit_allowed(self):
        return self.last_closing is not None and time.monotonic() - self.last_closing < 5.0

    def choose(self, up):
        """A random action fitting what is on the display, as a tuple of strings."""
        r = self.rng.random()
        f = lambda: f"{self.rng.random():.3f}"
        if r < 0.22:
            return ("key", self.rng.choice(KEYS))
        if r < 0.28:
            return ("move", self.rng.choice(list(TARGETS)), f(), f())
        if CHANGE in up and r < 0.85:
            target = self.rng.choice(["pitch_list", "pitch_list", "bench_list", "bench_list", "substitute",
                                      "change_exit", "change_window"])
        elif STAT in up and r < 0.85:
            target = self.rng.choice(["stat_exit", "stat_exit", "stat_window"])
        else:
            target = self.rng.choice(["stat_link", "stat_link", "change_link", "change_link", "change_link",
                                      "pitch", "score", "credits", "match_window", "stat_exit", "change_exit"] +
                                     ["close_picture"] * (1 if self.rng.random() < 0.15 else 0))
        if self.rng.random() < 0.2:
            return ("double", target, f(), f(), str(self.rng.choice([30, 80, 150, 250])))
        return ("click", target, f(), f())

    # ---- The run -------------------------------------------------------------------------
    def launch(self):
        env = dict(os.environ)
        # Settings (zoom, sound) go to a private folder, never the user's.
        env["HOME"] = self.dir
        env["XDG_CONFIG_HOME"] = os.path.join(self.dir, "config")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        env.pop("QT_QPA_PLATFORM", None)
        # Each run keeps its match as a match file beside the log, so a failing run's match is
        # played again headless in one command (see the end of a failing run's log entry).
        self.match_file = os.path.join(os.path.abspath(self.opts.log) + ".matches", f"run-{self.index}.kmatch")
        os.makedirs(os.path.dirname(self.match_file), exist_ok=True)
        command = [self.opts.program, "--seed", str(self.program_seed), "--speed", str(self.opts.speed),
                   "--trace", self.trace, "--save-match", self.match_file]
        self.out = open(os.path.join(self.dir, "stdout.txt"), "w")
        self.err = open(os.path.join(self.dir, "stderr.txt"), "w")
        self.log.write(f"run {self.index}: program seed {self.program_seed}, script seed {self.script_seed}: "
                       f"{' '.join(command)}\n")
        self.start = time.monotonic()
        self.proc = subprocess.Popen(command, env=env, stdout=self.out, stderr=self.err, cwd=self.dir)

    def wait_for_window(self):
        deadline = time.monotonic() + self.opts.start_timeout
        retries = 2
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                self.err.flush()
                with open(self.err.name, errors="replace") as f:
                    refused = "could not connect to display" in f.read()
                if refused and retries > 0:
                    # The X server turned the connection away (a busy shared machine): that is
                    # the display's fault, not the program's; start it again.
                    retries -= 1
                    self.note("the display refused the connection; starting again")
                    time.sleep(1.0)
                    self.out.close()
                    self.err.close()
                    self.launch()
                    continue
                raise Failure(f"the program ended before its window appeared (status {self.proc.returncode})")
            up = self.windows()
            if MATCH in up:
                self.content_box(MATCH, up[MATCH])
                self.note(f"window up at {up[MATCH][1:]}")
                return
            time.sleep(0.1)
        raise Failure("the match window did not appear")

    def check_running(self):
        state = self.match_state()
        if state and state[3] > 90:
            raise Failure(f"the clock of a league match passed 90:00 (minute {state[3]}, tick {state[0]})")
        if self.proc.poll() is not None and not self.exit_allowed():
            raise Failure(f"the program ended (status {self.proc.returncode}) without being closed")
        return state

    def act(self, actions):
        """Plays the actions (a list for a replay, or random ones for `duration` seconds)."""
        deadline = self.start + self.opts.run_timeout
        scripted = iter(actions) if actions is not None else None
        duration = self.rng.uniform(*self.opts.act_seconds)
        act_end = time.monotonic() + duration
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                raise Failure(f"still running after {self.opts.run_timeout} s")
            self.check_running()
            # Wait first, then look at what is up and act on it at once.
            if scripted is not None:
                item = next(scripted, None)
                if item is None:
                    return
                at, action = item
                time.sleep(max(0.0, at - self.now()))
                up = self.windows()
            else:
                if time.monotonic() > act_end:
                    return
                time.sleep(self.rng.choice([0.0, 0.05, 0.1, 0.2, 0.4, 0.8, 1.5]) * self.rng.random())
                up = self.windows()
                action = self.choose(up)
            state = self.match_state()
            where = f"tick {state[0]} minute {state[3]} event {state[1]} phase {state[2]}" if state else "before the first tick"
            self.note(f"action {' '.join(action)} | {where} | up: {', '.join(sorted(up)) or 'none'}")
            self.perform(action, up)
        self.check_running()

    def close_side_screens(self):
        for _ in range(10):
            up = self.windows()
            if STAT in up:
                action = ("click", "stat_exit", "0.5", "0.5")
            elif CHANGE in up:
                action = ("click", "change_exit", "0.5", "0.5")
            else:
                return
            self.note(f"action {' '.join(action)} | closing | up: {', '.join(sorted(up))}")
            self.perform(action, up)
            time.sleep(0.3)

    def watch_to_full_time(self):
        """Leaves the match alone until its clock stands at 90:00 (a stalled tick is unpaused)."""
        self.note("watching to full time")
        # Minus may have slowed the match down: back to the top speed (plus stops there).
        for _ in range(7):
            up = self.windows()
            self.note("action key plus | back to full speed")
            self.perform(("key", "plus"), up)
        deadline = self.start + self.opts.run_timeout
        last, stalled_since = None, time.monotonic()
        while time.monotonic() < deadline:
            state = self.check_running()
            if self.proc.poll() is not None:
                return
            if state and state[3] == 90 and state[1] in (100, 78, 999, 101) :
                self.note(f"full time: tick {state[0]} event {state[1]}")
                return
            if state != last:
                last, stalled_since = state, time.monotonic()
            elif time.monotonic() - stalled_since > 3:
                # The tick stands: a pause (Space) or a side screen; resume it as a user would.
                self.close_side_screens()
                up = self.windows()
                self.note("action key space | the tick stood still for 3 s")
                self.perform(("key", "space"), up)
                stalled_since = time.monotonic()
            time.sleep(0.2)
        raise Failure(f"the match did not reach full time within {self.opts.run_timeout} s")

    def close(self):
        """Closes the match window with its close picture, as often as it takes: a click is
        lost while a banner is up (it is modal), and one just after a side screen closed may
        be taken for the second half of a double-click."""
        deadline = time.monotonic() + self.opts.close_timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                return
            self.close_side_screens()
            up = self.windows()
            if MATCH not in up:
                time.sleep(0.5)
                continue
            ox, oy, sx, sy = self.content_box(MATCH, up[MATCH])
            if sx * DESIGN[MATCH][0] < up[MATCH][3] - 2:  # full screen: back to the window first
                self.note("action key F11 | leaving full screen to close")
                self.perform(("key", "F11"), up)
                time.sleep(0.5)
                up = self.windows()
            display = [int(v) for v in xdo("getdisplaygeometry", check=False).split()] or [1 << 30, 1 << 30]
            at = self.point("close_picture", 0.5, 0.5, up)
            if at and not (0 <= at[0] < display[0] and 0 <= at[1] < display[1]):
                # Zoomed beyond the display: zoom out until the close picture is on it.
                self.note("action key ctrl+minus | the close picture is off the display")
                self.perform(("key", "ctrl+minus"), up)
                time.sleep(0.5)
                continue
            action = ("click", "close_picture", "0.5", "0.5")
            self.note(f"action {' '.join(action)} | closing | up: {', '.join(sorted(up))}")
            self.perform(action, up)
            try:
                self.proc.wait(timeout=2.0)
                return
            except subprocess.TimeoutExpired:
                pass
        raise Failure(f"the program did not end within {self.opts.close_timeout} s of closing its window")

    def replay_problems(self):
        """The run's match file, played headless, must give the window's tick log byte for byte."""
        replayed = os.path.join(self.dir, "replayed.csv")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=self.dir)
        result = subprocess.run([self.opts.program, "--headless", "--trace", replayed, self.match_file], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120, text=True)
        if result.returncode != 0:
            return [f"its match file did not play: {result.stderr.strip()}"]
        with open(self.trace, "rb") as a, open(replayed, "rb") as b:
            if a.read() != b.read():
                return ["its match file played headless gives another tick log than the window's"]
        return []

    def finish(self, failure):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        self.err.close()
        with open(os.path.join(self.dir, "stderr.txt"), errors="replace") as f:
            stderr = f.read()
        problems = [failure] if failure else []
        if not failure and self.proc.returncode != 0:
            problems.append(f"exit status {self.proc.returncode}")
        if SANITIZER.search(stderr):
            problems.append("a sanitizer report was printed")
        if not problems:
            problems += self.replay_problems()
        if xdo("search", "--onlyvisible", "--pid", self.proc.pid, check=False).split():
            problems.append("a window of the program is still shown")
        state = self.match_state()
        self.note(f"ended with status {self.proc.returncode}; last tick {state}")
        if stderr.strip():
            self.log.write("  stderr:\n" + "".join(f"    {line}\n" for line in stderr.splitlines()[:200]))
        if problems:
            self.log.write(f"  FAILED: {'; '.join(problems)}\n")
            self.log.write(f"  its match, headless: {self.opts.program} --headless --trace t.csv {self.match_file}\n")
        self.log.flush()
        shutil.rmtree(self.dir, ignore_errors=True)
        return problems

    def play(self):
        failure = None
        try:
            self.launch()
            self.wait_for_window()
            if self.replay is not None:
                self.act(self.replay)
            else:
                self.act(None)
                if self.proc.poll() is None and self.rng.random() < self.opts.watch_share:
                    self.close_side_screens()
                    self.watch_to_full_time()
            self.check_running()
            self.close()
        except Failure as e:
            failure = str(e)
        return self.finish(failure)


def read_replay(path, run):
    actions, current = [], None
    seeds = None
    for line in open(path, encoding="utf-8"):
        m = re.match(r"run (\d+): program seed (\d+), script seed (\d+)", line)
        if m:
            current = int(m.group(1))
            if current == run:
                seeds = int(m.group(2)), int(m.group(3))
            continue
        m = re.match(r"\s+\+\s*([\d.]+)s action (.*?) \|", line)
        if m and current == run:
            actions.append((float(m.group(1)), tuple(m.group(2).split())))
    if seeds is None:
        sys.exit(f"{path} has no run {run}")
    return seeds, actions


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the kestrava executable")
    parser.add_argument("--runs", type=int, default=12)
    parser.add_argument("--seed", type=int, help="the script's random seed (default: from the clock)")
    parser.add_argument("--speed", default="16")
    parser.add_argument("--log", default="random_use.log", help="the action log (default random_use.log)")
    parser.add_argument("--replay", help="an action log to replay")
    parser.add_argument("--run", type=int, default=1, help="with --replay: the run to replay")
    parser.add_argument("--act-seconds", type=float, nargs=2, default=(2.0, 12.0), metavar=("MIN", "MAX"),
                        help="random use lasts this long per run")
    parser.add_argument("--watch-share", type=float, default=0.4,
                        help="share of runs that are then left to reach full time before closing")
    parser.add_argument("--start-timeout", type=float, default=60.0)
    parser.add_argument("--run-timeout", type=float, default=120.0)
    parser.add_argument("--close-timeout", type=float, default=30.0)
    opts = parser.parse_args()
    for tool in ("xdotool",):
        if not shutil.which(tool):
            sys.exit(f"random_use: {tool} is needed (scripts/setup installs it)")
    if not os.environ.get("DISPLAY"):
        sys.exit("random_use: no X display; run it under xvfb-run")
    opts.program = os.path.abspath(opts.program)

    failures = 0
    with open(opts.log, "w", encoding="utf-8") as log:
        if opts.replay:
            (program_seed, script_seed), actions = read_replay(opts.replay, opts.run)
            log.write(f"replay of run {opts.run} from {opts.replay}\n")
            runs = [(opts.run, program_seed, script_seed, actions)]
        else:
            seed = opts.seed if opts.seed is not None else random.SystemRandom().randrange(1, 10**6)
            log.write(f"script seed {seed}; replay a run with --replay {opts.log} --run K\n")
            print(f"random_use: script seed {seed}, {opts.runs} runs, log {opts.log}", flush=True)
            master = random.Random(seed)
            runs = [(k, master.randrange(1, 10**6), master.randrange(1, 10**9), None) for k in range(1, opts.runs + 1)]
        for index, program_seed, script_seed, actions in runs:
            started = time.monotonic()
            problems = Run(opts, index, program_seed, script_seed, log, actions).play()
            took = time.monotonic() - started
            verdict = "ok" if not problems else "FAILED: " + "; ".join(problems)
            print(f"random_use: run {index} (seed {program_seed}) {took:.1f} s: {verdict}", flush=True)
            failures += bool(problems)
    if failures:
        print(f"random_use: {failures} of {len(runs)} runs failed; the actions are in {opts.log}", flush=True)
        with open(opts.log, encoding="utf-8") as log:
            sys.stdout.write(log.read())
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
