// The page's service worker: it keeps the whole site in a cache of this site's version, so a
// second visit plays with the server gone. scripts/web writes the version (a digest of every
// file) and the list of files in; a new site is a new version: it is fetched whole into a new
// cache, takes over at once, and the old cache is dropped. The sounds are fetched only when
// the player turns sound on, and kept then.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `kestrava-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('kestrava-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// From the cache when it is there (the page's address with any fragment is its index), else
// from the network; a sound fetched is kept for the next time.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const key = request.mode === 'navigate' ? new URL('./', self.location.href).href : url.href.split('#')[0];
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const kept = await cache.match(key, { ignoreSearch: true });
      if (kept) return kept;
      const answer = await fetch(request);
      if (answer.ok && url.pathname.includes('/sounds/')) cache.put(key, answer.clone());
      return answer;
    }),
  );
});
