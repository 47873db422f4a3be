// SPDX-License-Identifier: MIT
// The page's script: working offline, and a new build said once.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
  // --- Working offline ---

  // The service worker keeps this build for visits with no connection. A
  // new build installs beside it; once this page has all it needs loaded,
  // the new one may take over, so the next load is the new build whole.
  // Said once, however many builds arrive while the page is open.
  let newVersionSaid = false;

  function offerNewVersion(worker) {
    // The first visit's install is no news.
    if (!navigator.serviceWorker.controller) return;
    worker.postMessage('take-over');
    if (newVersionSaid) return;
    newVersionSaid = true;
    const line = document.getElementById('new-version');
    line.hidden = false;
    line.textContent = form.page.newVersion;
  }

  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    // A new build may be found while this page loads, or be waiting already.
    const watch = (worker) => {
      if (!worker) return;
      if (worker.state === 'installed') offerNewVersion(worker);
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') offerNewVersion(worker);
      });
    };
    navigator.serviceWorker.register('service-worker.js').then((registration) => {
      watch(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
    }, () => {});  // without it the page still works, online
  }

