// The offline copy: every file of the game is kept at the first visit, and from then on served
// from here first (the network only for what is not kept). A new build has a new version, so
// its files replace the old ones at the next visit.
const VERSION = "@VERSION@";
const CACHE = "playhouse-" + VERSION;
const FILES = ["./", "index.html", "decoder.js", "game.js", "game.wasm", "game.data", "manifest.webmanifest",
  "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("playhouse-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((kept) => kept || fetch(request))));
});
