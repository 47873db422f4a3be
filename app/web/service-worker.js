// SPDX-License-Identifier: MIT
// The page's service worker: after one visit the page opens and works with
// no connection. One build's files live in one cache named by their hashes.
// A new build installs as a new cache, whole or not at all (each file is
// fetched with its hash and refused if it differs), waits until the page
// asks it to take over, and then deletes the old cache: a page never gets
// an old script with a new module.
'use strict';

const SITE = /* sealed at build time */ { version: '', files: {} };
const CACHE = `ludrin2-${SITE.version}`;

self.addEventListener('install', (event) => {
  const requests = Object.entries(SITE.files).map(
    ([name, integrity]) => new Request(name, { integrity, cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).catch((error) =>
    caches.delete(CACHE).then(() => { throw error; })));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('ludrin2-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

// Sent by a page that has all it needs loaded: the next load is the new build.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  // The page's address with or without its file name; the link after #
  // never reaches here.
  const scope = new URL(self.registration.scope).pathname;
  const key = url.pathname === scope ? 'index.html' : request;
  // A request the network fails (no connection, or the page gone on before
  // its icon came) gets an answer the page can do without, not an error
  // in the worker.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request))
    .catch(() => new Response(null, { status: 504, statusText: 'Offline' })));
});
