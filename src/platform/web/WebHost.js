// The page side of WebHost.cpp (linked with --js-library).
mergeInto(LibraryManager.library, {
  $gvSync: {running: false, again: false, mounted: false},

  gv_web_parameter: function(name) {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null ? 0 : allocateUTF8(v);
  },

  // SDL's audio and timers call autoResumeAudioContext and dynCall, which only its port pulls in.
  gv_web_mount__deps: ['$gvSync', 'gv_data_folder_ready', '$autoResumeAudioContext', '$dynCall'],
  gv_web_mount: function(folderPtr) {
    var folder = UTF8ToString(folderPtr);
    var ready = function(ok, error) {
      var text = allocateUTF8(error || '');
      _gv_data_folder_ready(ok ? 1 : 0, text);
      _free(text);
    };
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      ready(false, String(e));
      return;
    }
    gvSync.mounted = true;
    Module.gvSyncState = gvSync;  // for tests: a copy is running while running or again is set
    FS.syncfs(true, function(err) { ready(!err, err ? String(err) : ''); });
  },

  // Copies the data folder to IndexedDB. IDBFS writes the changes of one copy in a single
  // IndexedDB transaction, so a tab closed during it keeps the copy before; writes that come
  // while one runs are taken by one more copy after it.
  gv_web_sync__deps: ['$gvSync'],
  gv_web_sync: function() {
    if (!gvSync.mounted) return;
    if (gvSync.running) {
      gvSync.again = true;
      return;
    }
    var run = function() {
      gvSync.running = true;
      gvSync.again = false;
      FS.syncfs(false, function(err) {
        if (err) out('Saves not copied to IndexedDB: ' + err);
        gvSync.running = false;
        if (gvSync.again) run();
        else if (Module.gvSynced) Module.gvSynced();
      });
    };
    run();
  },

  gv_web_syncing__deps: ['$gvSync'],
  gv_web_syncing: function() { return gvSync.running || gvSync.again ? 1 : 0; },

  gv_web_trap_back__deps: ['gv_back_pressed'],
  gv_web_trap_back: function() {
    // An entry of our own above the page's: going back from it is the back key, and the entry
    // is put back so the next press is caught as well.
    history.pushState({gv: 1}, '');
    window.addEventListener('popstate', function() {
      history.pushState({gv: 1}, '');
      _gv_back_pressed();
    });
  },

  // The lines a driver (a test through DevTools) hands the page with Module.gvFeed(text);
  // Module.gvFeed(null) ends them. Returns a line, 0 for none yet, -1 once they have ended.
  gv_web_next_line: function() {
    var q = Module.gvLines || [];
    if (q.length === 0) return Module.gvLinesEnded ? -1 : 0;
    return allocateUTF8(q.shift());
  },

  gv_web_theme: function(rgb) {
    if (Module.gvTheme) Module.gvTheme('#' + (0x1000000 + rgb).toString(16).slice(1));
  },

  // A page hidden (another app, another tab, the tab closing) may never run another frame: the
  // game is told at once, as a phone app is told it goes to the background.
  gv_web_watch_visibility__deps: ['gv_page_visibility'],
  gv_web_watch_visibility: function() {
    var hidden = false;
    var tell = function(now) {
      if (now === hidden) return;
      hidden = now;
      _gv_page_visibility(now ? 1 : 0);
    };
    document.addEventListener('visibilitychange', function() { tell(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function() { tell(true); });
    window.addEventListener('pageshow', function() { tell(document.visibilityState === 'hidden'); });
  },

  gv_web_ended: function(status) {
    if (Module.gvEnded) Module.gvEnded(status);
  },
});
