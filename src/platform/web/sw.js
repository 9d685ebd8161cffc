// Keeps every file of the game after the first visit, so that it plays offline. The build writes
// the version (a digest of the game's files) below: a new build replaces the old copy.
const version = 'fairytale-@WEB_VERSION@';
const files = ['./', 'index.html', 'fairytale.js', 'fairytale.wasm', 'fairytale.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png', 'icon.svg'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(version).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k !== version).map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

// The game's files from the kept copy (the query string chooses options, not files); anything
// else from the network.
self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    event.respondWith(caches.open(version).then((cache) =>
        cache.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request))));
});
