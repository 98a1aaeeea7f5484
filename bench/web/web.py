#!/usr/bin/python3
"""The browser build's size and speed (bench/README.md):
  bench/web/web.py size     bytes a first visit downloads, as sent by tools/contentserver
  bench/web/web.py visits   first and warm visit (service worker) to an interactive screen
  bench/web/web.py frames   each screen's frame times in Chromium beside the desktop program
Run from the repository root after ./test (build/ and build-web/site)."""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser  # noqa: E402
from gvweb import ROOT, Server  # noqa: E402

SITE = os.path.join(ROOT, "build-web", "site")
CONTENTSERVER = os.path.join(ROOT, "build", "tools", "contentserver", "contentserver")
RUNS = int(os.environ.get("GV_BENCH_RUNS", "5"))

# A tour of the screens a player sees first: login, title, stage selection, the play screen
# with a few taps, the day's word, the options.
TOUR = """expect popup Login
wait 0.6
tap Main/Popups/Login Popup | 게스트로 시작
expect screen Title
expect popup DailyCommonSense
wait 1
tap Main/Popups/DailyCommonSense/Window/closeButton
expect nopopup
wait 1
tap Main/Top/Top Bar/optionButton
expect popup Option
wait 1
key escape
expect nopopup
tap Main/Screens/Title Screen | 게임 시작
expect screen StageSelect
wait 1
tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0
expect screen Play
wait 1
tap Main/Screens/Play Screen/Crossword Board/Letter Buttons/Slot 0/Letter Button 0
wait 1
tap Main/Screens/Play Screen/Crossword Board/Letter Buttons/Slot 1/Letter Button 1
wait 2
quit"""


def spread(values):
    return f"median {statistics.median(values):.0f} ms (min {min(values):.0f}, max {max(values):.0f}, n {len(values)})"


def load():
    return open("/proc/loadavg").read().split()[0]


def size():
    server = Server(CONTENTSERVER, SITE)
    browser = Browser()
    try:
        page = browser.page()
        page.send("Network.enable")
        # Without the service worker: its install would take some of the files instead of the page.
        page.navigate(server.url(lines="expect popup Login\nquit", **{"no-sw": "1"}))
        page.wait_line(r"^exit \d+$", 120)
        total, per = 0, {}
        urls = {}
        received, finished = {}, {}
        for e in page.events:
            rid = e["params"].get("requestId")
            if e["method"] == "Network.responseReceived":
                urls[rid] = e["params"]["response"]["url"]
            elif e["method"] == "Network.dataReceived":
                received[rid] = received.get(rid, 0) + e["params"]["encodedDataLength"]
            elif e["method"] == "Network.loadingFinished":
                finished[rid] = e["params"]["encodedDataLength"]
        for rid, url in urls.items():
            # Streamed answers (the WebAssembly) count their bytes as they come, others at the end.
            n = max(received.get(rid, 0), finished.get(rid, 0))
            total += n
            name = urllib.parse.urlparse(url).path or "/"
            per[name] = per.get(name, 0) + n
        for name, n in sorted(per.items(), key=lambda kv: -kv[1]):
            print(f"  {name}: {n / 1e6:.3f} MB")
        print(f"first visit, bytes over the wire: {total / 1e6:.2f} MB (budget 8 MB, goal 4 MB)")
    finally:
        browser.close()
        server.stop()


def visits():
    server = Server(CONTENTSERVER, SITE)
    first, warm = [], []
    try:
        for _ in range(RUNS):
            profile = tempfile.mkdtemp(prefix="gv-bench-")
            browser = Browser(profile_dir=profile)
            try:
                page = browser.page()
                # First visit: nothing cached, the login popup is the first screen that takes taps.
                t = time.monotonic()
                page.navigate(server.url(lines="expect popup Login\necho interactive\nwait 0.7\n"
                                               "tap Main/Popups/Login Popup | 게스트로 시작\nexpect screen Title\nwait 1\nquit"),
                              ready="true")
                page.wait_line(r"^interactive$", 120)
                first.append((time.monotonic() - t) * 1000)
                page.wait_line(r"^exit 0$", 120)
                page.evaluate("navigator.serviceWorker.ready.then(function () { return true; })")
                # Warm visit: the service worker's copy, the saved guest: the title takes taps.
                t = time.monotonic()
                page.navigate(server.url(GV_STARTUP_TRACE="1"), ready="true")
                page.wait_line(r"startup title interactive", 120)
                warm.append((time.monotonic() - t) * 1000)
            finally:
                browser.close()
        print(f"first visit to the login popup taking taps: {spread(first)}")
        print(f"warm visit to the title taking taps: {spread(warm)}")
        print(f"load average {load()}")
    finally:
        server.stop()


def frames():
    server = Server(CONTENTSERVER, SITE)
    browser = Browser()
    reports = {"browser": {}, "desktop": {}}
    pattern = re.compile(r"^(?:\[info\] )?frames (\S+): (\d+), median ([\d.]+) ms, p95 ([\d.]+) ms, busiest ([\d.]+) ms$")

    def keep(where, lines):
        for line in lines:
            m = pattern.match(line.strip())
            if m:
                reports[where].setdefault(m.group(1), []).append((float(m.group(3)), float(m.group(4)), float(m.group(5))))

    try:
        page = browser.page()
        for run in range(RUNS):
            page.navigate(server.url(lines=TOUR, GV_FRAME_REPORT="1", profile=f"frames{run}", **{"no-sw": "1"}))
            page.wait_line(r"^exit \d+$", 300)
            keep("browser", page.lines)
            with tempfile.TemporaryDirectory() as data, tempfile.NamedTemporaryFile("w", suffix=".txt") as script:
                script.write(TOUR + "\n")
                script.flush()
                env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", GV_FRAME_REPORT="1",
                           SDL_RENDER_DRIVER=os.environ.get("GV_BENCH_DESKTOP_RENDERER", "software"))
                out = subprocess.run([os.path.join(ROOT, "build", "gridverse"), "--data-dir", data, "--content-url",
                                      f"http://127.0.0.1:{server.port}", "--script", script.name],
                                     env=env, capture_output=True, text=True, timeout=300)
                keep("desktop", out.stdout.splitlines())
        print("frame times per screen (step + drawing + present), median over runs of each run's median / p95 / busiest:")
        for screen in sorted(reports["browser"]):
            def figures(runs):
                if not runs:
                    return "-"
                return " / ".join(f"{statistics.median(r[i] for r in runs):.1f}" for i in range(3)) + " ms"
            print(f"  {screen}: browser {figures(reports['browser'][screen])}, desktop {figures(reports['desktop'].get(screen, []))}")
        print(f"load average {load()}")
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    {"size": size, "visits": visits, "frames": frames}[sys.argv[1] if len(sys.argv) > 1 else "size"]()
