// The page around the game: the program's arguments from the address, console lines, audio
// after the first gesture, the service worker.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  function line(text) { console.log('gv: ' + text); }

  // Arguments as on the desktop's command line. Parameters named GV_... are the desktop
  // stand-ins' environment variables (GV_NO_INTERNET=1, GV_ADS_LOAD_SECONDS=...).
  function args() {
    var a = ['--content-url', params.get('content-url') || location.origin];
    if (params.get('script') === '-') a.push('--script', '-');
    else if (params.has('script') || params.has('lines')) a.push('--script', '/tmp/script.txt');
    if (params.has('monkey')) a.push('--monkey', params.get('monkey'));
    if (params.has('frames')) a.push('--frames', params.get('frames'));
    return a;
  }
  function scriptText() {
    if (params.has('lines')) return Promise.resolve(params.get('lines'));
    if (!params.has('script') || params.get('script') === '-') return Promise.resolve(null);
    // Only a script of this server: a link must not make the page run another site's lines.
    var url = new URL(params.get('script'), location.href);
    if (url.origin !== location.origin) return Promise.reject(new Error('the script must come from this server: ' + url));
    return fetch(url, {cache: 'no-store'}).then(function (r) {
      if (!r.ok) throw new Error('cannot read the script ' + params.get('script') + ': HTTP ' + r.status);
      return r.text();
    });
  }
  var script = scriptText();

  window.Module = {
    // ?script=- : lines handed over one by one by a driver (a test through DevTools), as the
    // desktop's --script - reads them from its standard input.
    gvLines: [],
    gvLinesEnded: false,
    gvFeed: function (text) {
      if (text === null) Module.gvLinesEnded = true;
      else Array.prototype.push.apply(Module.gvLines, String(text).split('\n'));
    },
    canvas: canvas,
    print: line,
    printErr: line,
    noInitialRun: true,
    setStatus: function (text) { if (text) status.textContent = '가로세로 불러오는 중… ' + text.replace(/^[^(]*/, ''); },
    preRun: [function () {
      params.forEach(function (value, name) { if (/^GV_[A-Z_]+$/.test(name)) ENV[name] = value; });
    }],
    onRuntimeInitialized: function () {
      script.then(function (text) {
        if (text !== null) FS.writeFile('/tmp/script.txt', text);
        status.style.display = 'none';
        Module.callMain(args());
      }).catch(function (e) {
        line(String(e.message || e));
        line('exit 2');
      });
    },
    gvEnded: function (code) {
      if (params.has('script') || params.has('lines') || params.has('monkey')) return;
      status.textContent = '가로세로를 마쳤습니다. 다시 하려면 누르세요.';
      status.style.display = 'block';
      document.body.addEventListener('pointerup', function () { location.reload(); }, {once: true});
    },
    gvTheme: function (colour) {
      document.querySelectorAll('meta[name=theme-color]').forEach(function (m) { m.content = colour; });
      document.documentElement.style.background = document.body.style.background = colour;
    },
  };

  // Browsers start audio only after a gesture: resume SDL's audio context on each one until it runs.
  function unlockAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (e) {
    window.addEventListener(e, unlockAudio, {capture: true, passive: true});
  });
  // A long press or a double tap must not select, zoom or open menus.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  if ('serviceWorker' in navigator && !params.has('no-sw')) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { line('No offline copy: ' + e); });
  }
})();
