// The offline copy of the game. The cache is named after the build, so a new build served to the
// page is fetched whole and the old cache dropped; the day's word and the script files always
// come from the network (offline the game shows its no-network popup).
'use strict';
var CACHE = 'gridverse-@VERSION@';
var FILES = ['./', 'index.html', 'page.js', 'gridverse.js', 'gridverse.wasm', 'gridverse.data',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (c) {
    // Revalidated against the browser's own copy: the files the page has just loaded are not
    // downloaded a second time (the server answers 304 for an unchanged file).
    return c.addAll(FILES.map(function (f) { return new Request(f, {cache: 'no-cache'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('gridverse-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  var path = url.pathname.replace(/^.*\//, '');
  var scope = new URL(self.registration.scope).pathname;
  var own = url.pathname === scope || FILES.indexOf(path) >= 0 && url.pathname === scope + path;
  if (!own) return;  // the day's word and anything else: straight to the network
  event.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(url.pathname === scope ? './' : path).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
