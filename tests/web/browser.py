"""Headless Chromium driven through its DevTools protocol (Debian's chromium and
python3-websocket): pages, their console's `gv: ` lines, JavaScript, screenshots."""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Browser:
    """One Chromium process with its own profile folder (IndexedDB and the service worker's cache
    are kept in it between pages and between launches with the same folder)."""

    def __init__(self, profile_dir=None, width=412, height=915, scale=1):
        self.profile_dir = profile_dir or tempfile.mkdtemp(prefix="gv-chromium-")
        self.width, self.height, self.scale = width, height, scale
        self.proc = subprocess.Popen(
            [CHROMIUM, "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--remote-debugging-port=0", "--no-first-run", "--no-default-browser-check", "--mute-audio",
             "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={self.profile_dir}",
             f"--window-size={width},{height}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.port = None
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                break
            m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if m:
                self.port = int(m.group(1))
                break
        if not self.port:
            self.close()
            raise RuntimeError("chromium did not start its DevTools endpoint")
        # Keep reading its log so the pipe never fills.
        threading.Thread(target=lambda: [None for _ in self.proc.stderr], daemon=True).start()

    def page(self):
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        target = next(p for p in pages if p.get("type") == "page")
        return Page(target["webSocketDebuggerUrl"], self)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Page:
    def __init__(self, ws_url, browser):
        self.ws = websocket.create_connection(ws_url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.lines = []  # the console's gv: lines, without the prefix
        self.events = []
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=browser.width, height=browser.height,
                  deviceScaleFactor=browser.scale, mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def _handle(self, msg):
        if msg.get("method") == "Runtime.consoleAPICalled":
            for arg in msg["params"]["args"]:
                text = str(arg.get("value", ""))
                for line in text.split("\n"):
                    if line.startswith("gv: "):
                        self.lines.append(line[4:])
        elif "method" in msg:
            self.events.append(msg)

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._handle(msg)

    def pump(self, seconds):
        """Reads events for up to `seconds`."""
        self.ws.settimeout(max(0.01, seconds))
        try:
            self._handle(json.loads(self.ws.recv()))
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.ws.settimeout(120)

    def pump_for(self, seconds):
        """Reads events for `seconds` in all."""
        end = time.time() + seconds
        while time.time() < end:
            self.pump(end - time.time())

    def navigate(self, url, ready="typeof Module !== 'undefined'"):
        """Opens the page and waits until `ready` holds in it."""
        self.lines = []
        self.send("Page.navigate", url=url)
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                if self.evaluate(ready):
                    return
            except RuntimeError:
                pass
            self.pump(0.1)
        raise AssertionError(f"the page {url} did not load")

    def evaluate(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r.get("result", {}).get("value")

    def wait_line(self, pattern, timeout=120):
        """Waits for a gv: line matching the pattern; returns its match."""
        deadline = time.time() + timeout
        seen = 0
        while time.time() < deadline:
            for line in self.lines[seen:]:
                m = re.search(pattern, line)
                if m:
                    return m
            seen = len(self.lines)
            self.pump(deadline - time.time())
        raise AssertionError(f"no console line matching {pattern!r} within {timeout} s; last lines:\n" +
                             "\n".join(self.lines[-40:]))

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.ws.close()
