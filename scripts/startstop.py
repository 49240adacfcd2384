#!/usr/bin/env python3
"""Starts and stops the program many times, the way a user does: under an X server (run it
inside `xvfb-run -a`), each start waits for the main window and then closes it with the
window's close box (WM_DELETE_WINDOW), after a pause that varies from run to run; some runs
are closed while the program is still starting. A run that does not end with exit code 0 within
the time limit, or that writes a sanitizer report, is counted as a failure and its output kept.

    xvfb-run -a python3 scripts/startstop.py build/asan/varnolith 300

The program is copied into a program folder of its own with the files of tests/data/print-overall
(settings, a class of twelve students and a grade list), as the program folder is the folder of
the executable.
"""
import ctypes
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

X11 = ctypes.cdll.LoadLibrary("libX11.so.6")
Window = ctypes.c_ulong
Atom = ctypes.c_ulong
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = Window
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
X11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
X11.XInternAtom.restype = Atom
X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XFree.argtypes = [ctypes.c_void_p]

# Windows vanish while they are looked at; such errors are expected and ignored.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
X11.XSetErrorHandler(ERROR_HANDLER)


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs


def windows_named(display, prefix):
    root = X11.XDefaultRootWindow(display)
    root_out, parent = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not X11.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count)):
        return []
    found = []
    for i in range(count.value):
        name = ctypes.c_char_p()
        if X11.XFetchName(display, children[i], ctypes.byref(name)) and name.value:
            if name.value.decode("latin-1").startswith(prefix):
                found.append(children[i])
            X11.XFree(name)
    if children:
        X11.XFree(children)
    return found


def close_window(display, window):
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = X11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = X11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    X11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    X11.XFlush(display)


def prepare_folder(folder, executable):
    shutil.copy2(executable, os.path.join(folder, "varnolith"))
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                           "print-overall")
    for name in os.listdir(fixture):
        shutil.copy2(os.path.join(fixture, name), folder)


def main():
    executable = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    display = X11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display: run inside xvfb-run -a")
    folder = tempfile.mkdtemp(prefix="varnolith-startstop-")
    prepare_folder(folder, executable)
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1"),
               LSAN_OPTIONS=os.environ.get("LSAN_OPTIONS", "suppressions=" + suppressions),
               UBSAN_OPTIONS=os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"))
    failures = 0
    rng = random.Random(27)
    for run in range(1, runs + 1):
        log = open(os.path.join(folder, "run.log"), "w+b")
        process = subprocess.Popen([os.path.join(folder, "varnolith")], cwd=folder, env=env,
                                   stdout=log, stderr=subprocess.STDOUT)
        early = run % 10 == 0  # every tenth run is closed as soon as its window exists
        pause = 0 if early else rng.choice([0, 0.05, 0.2, 0.5])
        started = time.time()
        closed = False
        while process.poll() is None and time.time() - started < 60:
            found = windows_named(display, "Varnolith  Schuljahr")
            if found and not closed:
                time.sleep(pause)
                for window in found:
                    close_window(display, window)
                closed = True
            time.sleep(0.01)
        if process.poll() is None:
            process.kill()
        code = process.wait()
        log.seek(0)
        output = log.read().decode("utf-8", "replace")
        log.close()
        bad = code != 0 or "Sanitizer" in output or "runtime error" in output
        if bad:
            failures += 1
            kept = os.path.join(folder, "failed-%03d.log" % run)
            with open(kept, "w") as f:
                f.write("exit code %d, window closed: %s\n%s" % (code, closed, output))
            print("run %d: exit code %d, output kept in %s" % (run, code, kept), flush=True)
        elif run % 50 == 0:
            print("run %d: fine" % run, flush=True)
    print("%d runs, %d failed; folder %s" % (runs, failures, folder))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
