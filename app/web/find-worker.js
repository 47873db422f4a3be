// SPDX-License-Identifier: MIT
// The find panel's search, off the page's thread. The page hands over a job
// its own engine made (the question, the page it was asked on, and the
// question's generation) and this worker runs it on an engine of its own:
// a pattern a slice of pages at a time, telling how far it has come between
// slices, with its count over all pages when it was solved, or a whole name's count and nearest addresses at once, each
// address as its page and its cell's place on the page. The page
// stops a search by ending the worker, and drops any answer to an older
// question itself.
'use strict';

// The engine's loader comes in the page's script, which does nothing else
// here.
importScripts('ludrin2.js');

const ALL_PAGES = 2 ** 32;
// About how long a slice takes, so the page's line moves about as often; the
// page's engine shows the progress only once a search has run a moment.
const SLICE_MS = 100;

// A question asked once as the worker starts, unheard: a browser runs new
// WebAssembly slowly at first, and this way that is over before the user's
// first question, which is then answered as quickly as any.
const WARM_UP = {
  gender: 0, text: 'クァクァクァタイガー', kind: 'starts', moraeMin: 0, moraeMax: 0, from: 0,
  forward: true,
};

const ready = createLudrinEngine().then((engine) => {
  searchPages(engine, WARM_UP, false);
  return engine;
});

// The engine's ludrin_search_NAME, through the page script's caller.
const call = (engine, name, ...args) => callEngine(engine, `ludrin_search_${name}`, args);
const reply = (engine, name, ...args) => JSON.parse(engine.UTF8ToString(call(engine, name, ...args)));

// TELL: whether the page hears how far it has come.
function searchPages(engine, job, tell = true) {
  call(engine, 'pattern', job.gender, job.text, job.kind, job.moraeMin, job.moraeMax,
       job.scan === true);
  let from = job.from;
  let searched = 0;
  let slice = 1 << 14;
  while (searched < ALL_PAGES) {
    const started = performance.now();
    const step = reply(engine, 'pages', from, job.forward, Math.min(slice, ALL_PAGES - searched));
    searched += step.searched;
    if (step.found !== null) return { found: step.found, searched, total: call(engine, 'total') };
    // A solved pattern's next page is known: the rest of the pages at once.
    if (step.solved) slice = ALL_PAGES;
    // Page numbers wrap at 32 bits, as the engine's do.
    from = (job.forward ? from + step.searched : from - step.searched) | 0;
    if (tell) postMessage({ generation: job.generation, searched });
    if (step.solved) continue;
    const took = Math.max(performance.now() - started, 1);
    slice = Math.round(Math.max(1 << 12, Math.min(2 ** 30, slice * Math.min(4, SLICE_MS / took))));
  }
  return { found: null, searched, total: call(engine, 'total') };
}

onmessage = (event) => {
  const job = event.data;
  ready.then((engine) => {
    const answer = job.type === 'where'
      ? reply(engine, 'where', job.gender, job.text, job.from)
      : searchPages(engine, job);
    postMessage({ generation: job.generation, done: true, ...answer });
  });
};
