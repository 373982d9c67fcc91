// The page's service worker: keeps one build's files in a cache named after that build, serves
// them when the network is gone, and drops the caches of older builds once its own is whole.
// scripts/web-pack.mjs fills in the build and each file's SHA-256; a file fetched at install
// that does not match (the server moved on to another build half way) fails the install, so
// the cache never holds files of two builds and the build before stays in use.
const Build = '@BUILD@';
const CacheName = 'paperfall-' + Build;
const Files = @FILES@;   // name -> sha-256 (hex) of this build's files
const Page = 'index.html';

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

async function fetchChecked(name) {
  // no-cache: the browser's HTTP cache may still hold the build before.
  const response = await fetch(new Request(name, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== Files[name]) throw new Error(`${name} is not the file of build ${Build}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(Files).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CacheName);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('paperfall-') && name !== CacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  // The page under any of its addresses (the folder, index.html, ?scene=...).
  if (request.mode === 'navigate' && (name === '' || name === Page)) name = Page;
  if (name === null || !(name in Files)) return;
  event.respondWith((async () => {
    const cached = await caches.open(CacheName).then((cache) => cache.match(name));
    return cached || fetch(request);
  })());
});
