#!/usr/bin/python3
"""The browser build played in headless Chromium through the served page (tests/web/README.md):
  browser_test.py SITE_DIR BUILD_DIR [unittest names...]"""
import base64
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from gvweb import Player, Server  # noqa: E402

SITE = BUILD = None
LOGIN = "Main/Popups/Login Popup"
DAILY = "Main/Popups/DailyCommonSense/Window"


class BrowserTest(unittest.TestCase):
    def setUp(self):
        if not os.path.isfile(os.path.join(SITE, "gridverse.wasm")):
            self.fail(f"the browser build is missing ({SITE}): scripts/web-build makes it")
        self.server = Server(os.path.join(BUILD, "tools", "contentserver", "contentserver"), SITE)
        self.profile = tempfile.mkdtemp(prefix="gv-web-")
        self.browser = Browser(profile_dir=os.path.join(self.profile, "chromium"))
        self.page = self.browser.page()

    def tearDown(self):
        self.page.close()
        self.browser.close()
        self.server.stop()
        shutil.rmtree(self.profile, ignore_errors=True)

    def player(self, **params):
        return Player(self.page, self.server.url(script="-", profile="test", **params))

    def login_as_guest(self, p):
        p.expect_popup("Login")
        p.check_coins()
        p.do(f"tap {LOGIN} | 게스트로 시작")
        p.expect_screen("Title")

    def save_file(self, name):
        """A file of the page's data folder, read back from IndexedDB by a fresh page."""
        blob = self.page.evaluate(f"""new Promise(function (done) {{
            var req = indexedDB.open('/data/test');
            req.onsuccess = function () {{
              var get = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/test/{name}');
              get.onsuccess = function () {{
                var c = get.result && get.result.contents;
                done(c ? btoa(String.fromCharCode.apply(null, Array.from(c))) : null);
              }};
            }};
            req.onerror = function () {{ done(null); }};
        }})""")
        self.assertIsNotNone(blob, f"{name} is not in IndexedDB")
        return base64.b64decode(blob)

    def wait_saved(self):
        """Waits until the data folder's copy to IndexedDB has finished."""
        self.page.evaluate("""new Promise(function (done) {
            (function check() {
              var s = Module.gvSyncState;
              if (s && !s.running && !s.again) done(true); else setTimeout(check, 50);
            })();
        })""")

    def test_journey_daily_word_and_reload(self):
        # A new player: guest, the day's word from the same origin (+20), stage 1 by taps (+30).
        p = self.player()
        self.login_as_guest(p)
        p.expect_popup("DailyCommonSense")
        p.do(f"tap {DAILY}/WordCard/questionMarkObject\nwait 2")
        p.coins += 20
        p.check_coins()
        p.do(f"tap {DAILY}/closeButton\nexpect nopopup")
        p.do("tap Main/Screens/Title Screen | 게임 시작")
        p.expect_screen("StageSelect")
        p.do("tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0")
        p.expect_screen("Play")
        p.do("tap Main/Screens/Play Screen/Guide/skipButton")  # the first-stage guide
        p.solve_stage(0)
        p.expect_screen("Clear")
        p.coins += 30
        p.do("wait 3")
        p.check_coins()

        # A reload finds the coins and the cleared stage: the save reached IndexedDB.
        self.wait_saved()
        p = self.player()
        p.coins = 250
        p.expect_screen("Title")
        p.check_coins()
        p.do("key escape\nexpect popup MainBack\nkey escape\nexpect nopopup")

        # The browser's save is the desktop's (the save tool decodes it with the build's key) and
        # holds the cleared stage.
        with tempfile.NamedTemporaryFile(suffix=".dat") as f:
            f.write(self.save_file("save.dat"))
            f.flush()
            out = subprocess.run([os.path.join(BUILD, "tools", "savetool", "savetool"), "decode", f.name],
                                 capture_output=True, text=True, check=True).stdout
        save = json.loads(out)
        self.assertEqual(save["coin"], 250)
        self.assertTrue(save["completeDatas"][0], "stage 1 is not saved as cleared")

    def test_no_network_popup_with_the_server_stopped(self):
        # Served once (the service worker keeps the app), then the server is gone: the page still
        # starts from the offline copy and the day's word shows the no-network popup.
        p = self.player()
        p.expect_popup("Login")
        self.assertTrue(self.page.evaluate("navigator.serviceWorker.ready.then(function () { return true; })"))
        port = self.server.port
        self.server.stop()
        p = Player(self.page, f"http://127.0.0.1:{port}/?script=-&profile=test")
        self.login_as_guest(p)
        p.do("wait 1\ntap Main/Screens/Title Screen/dailyCommonsenseButton")
        p.expect_popup("InternetConnectionWarning")
        text = "\n".join(p.dump())
        self.assertIn("Main/Popups/InternetConnectionWarning/Window", text)
        self.assertEqual(p.field(p.dump(), "coins"), "200", "the day's word paid without a server")

    def test_a_new_build_replaces_the_offline_copy(self):
        # A copy of the site, served, visited, then changed and stamped as a new build would be.
        site = os.path.join(self.profile, "site")
        shutil.copytree(SITE, site)
        self.server.stop()
        self.server = Server(os.path.join(BUILD, "tools", "contentserver", "contentserver"), site)
        cached = """new Promise(function (done) {
            (function check() {
              caches.keys().then(function (k) {
                k = k.filter(function (n) { return n.indexOf('gridverse-') === 0; });
                if (k.length === 1 && k[0] !== %s) done(k[0]); else setTimeout(check, 100);
              });
            })();
        })"""
        self.page.navigate(self.server.url(profile="test"))
        self.page.evaluate("navigator.serviceWorker.ready.then(function () { return true; })")
        first = self.page.evaluate(cached % "''")
        with open(os.path.join(site, "page.js"), "a", encoding="utf-8") as f:
            f.write("\n// the second build\n")
        stamp = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "..", "web", "stamp.py")
        subprocess.run([sys.executable, stamp, site], check=True)
        # The next visit finds the new worker: it takes the new files and drops the old cache.
        self.page.navigate(self.server.url(profile="test"))
        second = self.page.evaluate(cached % json.dumps(first))
        self.page.evaluate("navigator.serviceWorker.ready.then(function () { return true; })")
        self.assertNotEqual(first, second)
        self.page.navigate(self.server.url(profile="test"))
        page_js = self.page.evaluate("caches.match('page.js').then(function (r) { return r.text(); })")
        self.assertIn("the second build", page_js)

    def test_touch_and_mouse_reach_the_game(self):
        # Real browser input (not the script's pointer) through SDL, the letterbox and the
        # device pixel ratio: the guest button's centre at this 412 x 915 viewport, 2.625 pixels
        # a CSS pixel (the login popup as docs/screenshots/login-light.png shows it).
        x, y = 206, 579
        self.page.send("Emulation.setDeviceMetricsOverride", width=412, height=915, deviceScaleFactor=2.625, mobile=True)
        taps = {
            "touch": [("Input.dispatchTouchEvent", dict(type="touchStart", touchPoints=[{"x": x, "y": y}])),
                      ("Input.dispatchTouchEvent", dict(type="touchEnd", touchPoints=[]))],
            "mouse": [("Input.dispatchMouseEvent", dict(type="mousePressed", x=x, y=y, button="left", clickCount=1)),
                      ("Input.dispatchMouseEvent", dict(type="mouseReleased", x=x, y=y, button="left", clickCount=1))],
        }
        for kind, events in taps.items():
            with self.subTest(kind):
                self.page.navigate(self.server.url(profile=kind, lines="expect popup Login\necho shown\nwait 3\ndump\nquit"))
                self.page.wait_line(r"^shown$", 120)
                self.page.pump_for(0.8)  # the popup at rest
                for method, params in events:
                    self.page.send(method, **params)
                    self.page.pump_for(0.1)
                self.page.wait_line(r"^exit \d+$", 120)
                self.assertIn("screen: Title", self.page.lines, f"a {kind} tap on the guest button did not log in")

    def test_back_button_closes_a_popup(self):
        p = self.player()
        self.login_as_guest(p)
        p.do(f"expect popup DailyCommonSense\nwait 0.6")
        self.page.evaluate("history.back()")
        p.do("expect nopopup")
        # Again: the page keeps catching the back button.
        p.do("tap Main/Top/Top Bar/optionButton")
        p.expect_popup("Option")
        self.page.evaluate("history.back()")
        p.do("expect nopopup")
        p.expect_screen("Title")

    def test_a_script_only_from_this_server(self):
        # Another origin that lets any page read its files (CORS): its script is still refused.
        class Open(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = b"expect popup Login\necho from the script\nquit\n"
                self.send_response(200)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        other = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Open)
        threading.Thread(target=other.serve_forever, daemon=True).start()
        with open(os.path.join(SITE, "tests-script.txt"), "w", encoding="utf-8") as f:
            f.write("expect popup Login\necho from the script\nquit\n")
        table = [("/tests-script.txt", "from the script"),
                 (f"http://127.0.0.1:{other.server_address[1]}/evil.txt", "exit 2")]
        try:
            for script, expected in table:
                with self.subTest(script):
                    self.page.navigate(self.server.url(script=script, profile="script"))
                    m = self.page.wait_line(r"^(from the script|exit \d+)$", 120)
                    self.assertEqual(m.group(1), expected, "\n".join(self.page.lines[-10:]))
                    self.page.wait_line(r"^exit \d+$", 120)  # this page's end before the next
        finally:
            other.shutdown()
            os.remove(os.path.join(SITE, "tests-script.txt"))

    def test_short_monkey(self):
        self.page.navigate(self.server.url(monkey="7", frames="900", profile="monkey"))
        m = self.page.wait_line(r"^exit (\d+)$", 300)
        self.assertEqual(m.group(1), "0", "\n".join(self.page.lines[-30:]))
        # The largest seed, which a 32-bit long (WebAssembly's) cannot hold.
        self.page.navigate(self.server.url(monkey="4294967295", frames="60", profile="monkey"))
        m = self.page.wait_line(r"^exit (\d+)$", 300)
        self.assertEqual(m.group(1), "0", "\n".join(self.page.lines[-30:]))


if __name__ == "__main__":
    SITE, BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
