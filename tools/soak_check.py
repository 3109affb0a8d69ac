#!/usr/bin/env python3
"""tools/soak_check.py: what tools/soak.sh looks at: which screen the game's window shows, read through Xlib
without grabbing the server (a grab left behind by a killed grabber stops every X client), and whether a state
file is whole with valid checksums. Only the standard library: Xlib is reached through ctypes.

    soak_check.py screen WINDOW   prints "<screen> <width> <height>"; screen is one of loading, options,
                                  pause, game, title, credits, other, or gone (no such window any more)
    soak_check.py state FILE      prints "ok" (exit status 0) or what is wrong with the file (status 1)
"""
import ctypes
import ctypes.util
import re
import sys

# [SECTION] The state file

STATE_NUMBERS = 161
SETTINGS = 25  # numbers 0..24, their checksum is number 25
BADGES = range(26, 34)  # their checksum is number 34
SCORE_BLOCKS = 6  # block k starts at 35 + 21k: ten (top, last) pairs, then the block's checksum
FIRST_BLOCK = 35
BLOCK_LENGTH = 21
PAIRS = 10


def wrap32(value):
    return value & 0xFFFFFFFF


def state_problem(text):
    """None for a whole state string with valid checksums, else what is wrong with it."""
    if not text.endswith("|"):
        return "does not end with '|' (cut short?)"
    fields = text[:-1].split("|")
    if len(fields) != STATE_NUMBERS:
        return f"{len(fields)} numbers instead of {STATE_NUMBERS}"
    if not all(re.fullmatch(r"-?[0-9]+", f) for f in fields):
        return "a field is not a whole number"
    n = [int(f) for f in fields]
    if wrap32(sum(i * n[i] for i in range(SETTINGS))) != wrap32(n[SETTINGS]):
        return "settings checksum (number 25) is wrong"
    if wrap32(sum(n[i] for i in BADGES)) != wrap32(n[BADGES.stop]):
        return "badge checksum (number 34) is wrong"
    for k in range(SCORE_BLOCKS):
        start = FIRST_BLOCK + BLOCK_LENGTH * k
        top, last = n[start : start + 2 * PAIRS : 2], n[start + 1 : start + 2 * PAIRS : 2]
        total = sum((j + 4) * top[j] + (j + 3 + k) * last[j] for j in range(PAIRS))
        if wrap32(total) != wrap32(n[start + 2 * PAIRS]):
            return f"score block {k} checksum (number {start + 2 * PAIRS}) is wrong"
    return None


def check_state(path):
    try:
        with open(path, encoding="ascii") as f:
            problem = state_problem(f.read())
    except (OSError, UnicodeDecodeError) as error:
        problem = f"unreadable: {error}"
    print(problem or "ok")
    return 0 if problem is None else 1


# [SECTION] The window's pixels

class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage; destroy_image is the second of the function pointers at its end.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class XWindowAttributes(ctypes.Structure):
    # Only the size is read; the padding covers the rest of the structure.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, event: 0)  # a vanished window must not end the helper


def grab(window):
    """(width, height, bytes_per_line, BGRX bytes) of the window, or None when it cannot be read."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSetErrorHandler(ignore_errors)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("soak_check: cannot open the X display")
    try:
        attributes = XWindowAttributes()
        if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
            return None
        w, h = attributes.width, attributes.height
        image = x11.XGetImage(display, window, 0, 0, w, h, ALL_PLANES, Z_PIXMAP)
        if not image:
            return None
        if image.contents.bits_per_pixel != 32:
            sys.exit("soak_check: the display must keep 32 bits per pixel (Xvfb at depth 24 does)")
        line = image.contents.bytes_per_line
        pixels = ctypes.string_at(image.contents.data, line * h)
        image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        return w, h, line, pixels
    finally:
        x11.XCloseDisplay(display)


# [SECTION] Telling the screens apart

# The game draws a 640 x 480 design screen scaled by one factor to cover the window.
DESIGN_WIDTH, DESIGN_HEIGHT = 640, 480


class Frame:
    def __init__(self, width, height, line, pixels):
        self.width, self.height, self.line, self.pixels = width, height, line, pixels
        self.scale = max(width / DESIGN_WIDTH, height / DESIGN_HEIGHT)

    def at(self, x, y):
        """(r, g, b) at window pixel (x, y)."""
        i = y * self.line + 4 * x
        b, g, r = self.pixels[i : i + 3]
        return r, g, b

    def at_design(self, x, y):
        return self.at(min(self.width - 1, int(x * self.scale)), min(self.height - 1, int(y * self.scale)))

    def has(self, rgb, tolerance):
        """Whether some pixel is within tolerance of rgb on every channel (BGRX order in memory)."""
        def channel(value):
            low, high = max(0, value - tolerance), min(255, value + tolerance)
            return b"[" + re.escape(bytes([low])) + b"-" + re.escape(bytes([high])) + b"]"
        r, g, b = rgb
        pattern = re.compile(channel(b) + channel(g) + channel(r), re.DOTALL)
        return any(m.start() % 4 == 0 for m in pattern.finditer(self.pixels))


def within(rgb, ranges):
    return all(low <= value <= high for value, (low, high) in zip(rgb, ranges))


# The options box is a (150, 75, 0) panel at alpha 0.85 from design x 50; over the title menu's red or the
# pause menu's dark blue its top-left corner reads about (151, 66, 3) or (128, 67, 10). The corner is covered
# only while the box is fully open: it slides down as soon as it closes.
OPTIONS_CORNER = ((115, 165), (55, 85), (0, 25))
LOADING_RINGS = ((0, 125, 255), (255, 125, 0))
PAUSE_FRAME = (255, 255, 100)  # the pause menu's opaque selection frame; no other screen has it


def classify(frame):
    top_left = frame.at(10, 10)
    # The game's sky, (0, 60, 180), along the top: a passing cloud covers one of these points, never all.
    sky = [frame.at(x, 10) for x in range(frame.width - 10, max(frame.width - 400, -1), -100)]
    if all(frame.has(ring, 3) for ring in LOADING_RINGS):
        return "loading"
    if within(frame.at_design(60, 15), OPTIONS_CORNER):
        return "options"
    if frame.has(PAUSE_FRAME, 2):
        return "pause"
    if any(p[0] < 40 and p[2] > 120 for p in sky):
        return "game"
    if top_left[0] > 120 and top_left[1] < 60 and top_left[2] < 60:  # the title menu's (160, 20, 20)
        return "title"
    if top_left[0] < 70 and top_left[1] < 30:  # the credits' panel darkens the menu
        return "credits"
    return "other"


def check_screen(window):
    grabbed = grab(int(window, 0))
    if grabbed is None:
        print("gone 0 0")
        return 0
    frame = Frame(*grabbed)
    print(classify(frame), frame.width, frame.height)
    return 0


if __name__ == "__main__":
    commands = {"screen": check_screen, "state": check_state}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    sys.exit(commands[sys.argv[1]](sys.argv[2]))
