#!/usr/bin/python3
"""Remakes the README's browser screenshots: the browser build (scripts/web-build) in headless
Chromium at a phone's viewport, light and dark (run from the repository root after ./test):
  docs/screenshots/make-web.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser  # noqa: E402
from gvweb import ROOT, Player, Server  # noqa: E402

OUT = os.path.join(ROOT, "docs", "screenshots")
OPTION = "Main/Popups/Option Popup/Window/Dark Mode Row/Control/darkModeToggleController"

server = Server(os.path.join(ROOT, "build", "tools", "contentserver", "contentserver"),
                os.path.join(ROOT, "build-web", "site"))
browser = Browser(width=412, height=915, scale=2.625)
try:
    page = browser.page()
    for mode in ("light", "dark"):
        p = Player(page, server.url(script="-", profile="shots-" + mode, **{"no-sw": "1"}))
        p.expect_popup("Login")
        p.do("tap Main/Popups/Login Popup | 게스트로 시작")
        p.expect_screen("Title")
        p.do("expect popup DailyCommonSense\nwait 0.6\ntap Main/Popups/DailyCommonSense/Window/closeButton\nexpect nopopup")
        if mode == "dark":
            p.do(f"tap Main/Top/Top Bar/optionButton\nexpect popup Option\nwait 0.6\ntap {OPTION}\nwait 0.5\n"
                 "key escape\nexpect nopopup")
        p.do("wait 1")
        page.screenshot(os.path.join(OUT, f"web-title-{mode}.png"))
        p.do("tap Main/Screens/Title Screen | 게임 시작")
        p.expect_screen("StageSelect")
        p.do("tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0")
        p.expect_screen("Play")
        p.do("wait 1")
        page.screenshot(os.path.join(OUT, f"web-play-{mode}.png"))
finally:
    browser.close()
    server.stop()
