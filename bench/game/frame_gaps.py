#!/usr/bin/env python3
"""bench/game/frame_gaps.py: the gaps between the frames the built game presents, timed from outside its code.

The game runs on a private 1920 x 1080 Xvfb with the frame probe preloaded (frame_probe.c), which logs the
monotonic time of every glfwSwapBuffers and the sizes of the textures each frame drew with. The title menu
counts as drawn at the first frame that draws the menu's sheet ("menu.png", its hills and panels) at the
art level the window calls for: 512 x 512 pixels times the level's scale (2 for "-hd", 4 for "-hd2"), with no
larger texture in the frame. The loading screen draws only the maker's logo (256 x 256 times the scale) and
the font, and no other level's menu frame has that largest size, so such a frame is the menu at that level. Figures, one line each:
  - start-up in a 640 x 480 window (art level 2) and in a 600 x 600 one (level 1): the longest gap between two
    frames from the first frame until the menu is drawn, and the time from the first frame to the menu;
  - F11 from the 640 x 480 window to full screen (level 4, the "-hd2" sheets) and back: the longest gap from
    the last frame before the key until the menu is drawn at the new level, and the time from the key to it.
    The key's time is taken just before xdotool is started, so it includes xdotool's own start (a few ms).
Each line also gives the game's resident memory (VmRSS) one second after the menu is drawn at that level.
Usage: frame_gaps.py GAME PROBE_LIBRARY [runs]   (needs Xvfb and xdotool; sound goes to the null device)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = "1920x1080x24"
MENU_SHEET = (512, 512)
NO_MENU_AFTER_S = 30.0
SETTLE_S = 1.0


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN, "-nolisten", "tcp", "+extension", "GLX"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        display = pipe.readline().strip()
    if not display:
        server.kill()
        sys.exit("frame_gaps: the virtual display did not start")
    return server, ":" + display


def frames(log_path):
    """[(seconds, {(w, h), ...})] from the probe's log."""
    out = []
    try:
        with open(log_path) as log:
            for line in log:
                if not line.endswith("\n"):
                    break
                fields = line.split()
                sizes = {tuple(int(v) for v in f.split("x")) for f in fields[1:]}
                out.append((int(fields[0]) / 1e9, sizes))
    except FileNotFoundError:
        pass
    return out


def menu_sheet_at(level):
    return (MENU_SHEET[0] * level, MENU_SHEET[1] * level)


class Game:
    def __init__(self, game, probe, display, window=None):
        self.folder = tempfile.mkdtemp(prefix="zw_gaps_")
        self.log = os.path.join(self.folder, "frames.log")
        env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null", LD_PRELOAD=probe, ZW_PROBE_LOG=self.log)
        if window:
            env["ZW_PROBE_WINDOW"] = window
        self.display = display
        self.process = subprocess.Popen([game], cwd=self.folder, env=env, stdout=subprocess.DEVNULL)

    def wait_for_menu(self, level, after):
        """Index of the first frame later than `after` that draws the menu's sheet at `level`, or None."""
        deadline = time.monotonic() + NO_MENU_AFTER_S
        while time.monotonic() < deadline:
            for i, (t, sizes) in enumerate(frames(self.log)):
                if t > after and sizes and max(max(size) for size in sizes) == max(menu_sheet_at(level)) \
                        and menu_sheet_at(level) in sizes:
                    return i
            time.sleep(0.05)
        return None

    def press(self, key):
        """Focuses the game's window and types `key`; the monotonic time just before the key is sent."""
        env = dict(os.environ, DISPLAY=self.display)
        window = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)], env=env,
                                capture_output=True, text=True).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        at = time.monotonic()
        subprocess.run(["xdotool", "key", key], env=env, check=True)
        return at

    def stop(self):
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def resident_mb(pid):
    """VmRSS of the process, in MiB, a second from now."""
    time.sleep(SETTLE_S)
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def longest_gap_ms(times):
    return max((b - a for a, b in zip(times, times[1:])), default=0.0) * 1000


def start_up(game, probe, display, window, level):
    run = Game(game, probe, display, window)
    try:
        menu = run.wait_for_menu(level, 0.0)
        if menu is None:
            return None
        times = [t for t, _ in frames(run.log)[:menu + 1]]
        return longest_gap_ms(times), (times[-1] - times[0]) * 1000, resident_mb(run.process.pid)
    finally:
        run.stop()


def switch(run, level):
    """F11, then the gaps from the last frame before the key until the menu is drawn at `level`."""
    key = run.press("F11")
    menu = run.wait_for_menu(level, key)
    if menu is None:
        return None
    log = frames(run.log)
    before = max(i for i, (t, _) in enumerate(log) if t <= key)
    times = [t for t, _ in log[before:menu + 1]]
    return longest_gap_ms(times), (times[-1] - key) * 1000, resident_mb(run.process.pid)


def report(name, figures):
    if figures is None:
        print(f"{name}: the title menu was not drawn within {NO_MENU_AFTER_S:.0f} s")
        return False
    gaps = ", ".join(f"{g:.1f}" for g, _, _ in figures)
    menus = ", ".join(f"{m:.0f}" for _, m, _ in figures)
    resident = ", ".join(f"{r:.1f}" for _, _, r in figures)
    print(f"{name}: longest gap {gaps} ms; menu drawn after {menus} ms; resident {resident} MiB")
    return True


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game, probe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    server, display = start_xvfb()
    ok = True
    try:
        for name, window, level in [("start-up, 640 x 480 window (level 2)", None, 2),
                                    ("start-up, 600 x 600 window (level 1)", "600x600", 1)]:
            figures = [start_up(game, probe, display, window, level) for _ in range(runs)]
            ok &= report(name, None if None in figures else figures)
        to_full, to_window = [], []
        for _ in range(runs):
            run = Game(game, probe, display)
            try:
                if run.wait_for_menu(2, 0.0) is None:
                    to_full.append(None)
                    break
                time.sleep(SETTLE_S)
                to_full.append(switch(run, 4))
                to_window.append(switch(run, 2) if to_full[-1] else None)
            finally:
                run.stop()
        ok &= report("F11 to full screen, 1920 x 1080 (level 4, \"-hd2\")", None if None in to_full else to_full)
        ok &= report("F11 back to the 640 x 480 window (level 2)", None if None in to_window else to_window)
    finally:
        server.kill()
        server.wait()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
