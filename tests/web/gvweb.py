"""The game in a real browser: the content server with the browser build's files, headless
Chromium, and a player that drives the page's script lines (?script=-) and reads its dumps."""
import json
import os
import re
import subprocess
import time
import urllib.parse

from browser import Browser

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# A fixed server day, so the daily files exist whatever day the tests run.
SERVER_DAY = ["--fixed-date", "Fri, 25 Dec 2026 03:00:00 GMT"]


class Server:
    """tools/contentserver serving content/daily and the site on a free loopback port."""

    def __init__(self, contentserver, site, extra=()):
        self.args = [contentserver, "--root", os.path.join(ROOT, "content", "daily"), "--site", site,
                     "--port", "0", *SERVER_DAY, *extra]
        self.port = None
        self.start()

    def start(self, port=None):
        args = list(self.args)
        if port:
            args[args.index("--port") + 1] = str(port)
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        m = re.search(r"http://127\.0\.0\.1:(\d+)", self.proc.stdout.readline())
        if not m:
            raise RuntimeError("the content server did not start")
        self.port = int(m.group(1))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.proc.stdout.close()

    def url(self, **params):
        return f"http://127.0.0.1:{self.port}/?" + urllib.parse.urlencode(params)


def syllables(word):
    return list(word)


def read_map(stage):
    with open(os.path.join(ROOT, "content", "maps", f"{stage + 1:04d}.json"), encoding="utf-8") as f:
        words = json.load(f)["wordDatas"]
    out = []
    for w in words:
        cells = [(w["y"] * 10 + w["x"] + i) if w.get("direction", 1) == 1 else ((w["y"] + i) * 10 + w["x"])
                 for i in range(len(w["word"]))]
        out.append({"word": w["word"], "info": w.get("info", ""), "letters": syllables(w["word"]), "cells": cells})
    return out


class Player:
    """Plays the page line by line, as the desktop journeys play --script -."""

    def __init__(self, page, url):
        self.page = page
        self.marker = 0
        self.coins = 200
        page.navigate(url)

    def do(self, lines, timeout=120):
        """Runs lines; returns the console lines they printed. Fails when the game ended."""
        self.marker += 1
        mark = f"@@{self.marker}"
        start = len(self.page.lines)
        self.page.evaluate(f"Module.gvFeed({json.dumps(lines + chr(10) + 'echo ' + mark)})")
        m = self.page.wait_line(rf"^({re.escape(mark)}|exit \d+)$", timeout)
        out = self.page.lines[start:]
        if m.group(1) != mark:
            raise AssertionError(f"the game ended during:\n{lines}\n" + "\n".join(out[-30:]))
        return out[:out.index(mark)]

    def dump(self):
        return self.do("dump")

    @staticmethod
    def field(dump, name):
        for line in dump:
            if line.startswith(name + ": "):
                return line[len(name) + 2:]
        return ""

    @staticmethod
    def text_at(dump, suffix):
        for line in dump:
            if line.startswith("text: ") and " | " in line:
                path, text = line[6:].split(" | ", 1)
                if path.endswith(suffix):
                    return text
        return ""

    @staticmethod
    def buttons(dump, under):
        out = []
        for line in dump:
            if line.startswith("control: " + under) and " | " in line:
                path, label = line[9:].split(" | ", 1)
                out.append((path, label))
        return out

    def expect_screen(self, name):
        self.do(f"expect screen {name}\nwait 0.8")

    def expect_popup(self, name):
        self.do(f"expect popup {name}\nwait 0.6")

    def check_coins(self):
        self.do(f"expect coins {self.coins}")

    def solve_stage(self, stage):
        """Solves a stage by tapping letter buttons, word by word as the game offers them."""
        words = read_map(stage)
        fixed, solved = set(), set()
        under = "Main/Screens/Play Screen/Crossword Board/Letter Buttons"
        for _ in range(60):
            if len(solved) == len(words):
                return
            dump = self.dump()
            if self.field(dump, "screen") != "Play":
                break
            meaning = self.text_at(dump, "meaningText")
            current = next((w for w in words if w["word"] not in solved and meaning.startswith(w["info"])), None)
            assert current, f"stage {stage + 1}: no open word has the meaning {meaning!r}"
            buttons = self.buttons(dump, under)
            taps = []
            for letter, cell in zip(current["letters"], current["cells"]):
                if cell in fixed:
                    continue
                i = next((k for k, b in enumerate(buttons) if b[1] == letter), None)
                assert i is not None, f"the letter {letter} of {current['word']} is not dealt"
                taps.append(f"tap {buttons.pop(i)[0]}\nwait 0.1")
            self.do("\n".join(taps) + "\nwait 1.2")
            fixed.update(current["cells"])
            for w in words:
                if all(c in fixed for c in w["cells"]):
                    solved.add(w["word"])
        assert len(solved) == len(words), f"stage {stage + 1} not solved: {len(solved)} of {len(words)} words"
