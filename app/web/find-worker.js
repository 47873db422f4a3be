// SPDX-License-Identifier: MIT
// The find panel's search, off the page's thread. The page hands over a job
// its own engine made (the question, the page it was asked on, and the
// question's generation) and this worker runs it on an engine of its own,
// which searches as the windows do and tells the page how far it has come
// itself; the answer goes back to the page as the engine wrote it. The page
// stops a search by ending the worker, and drops any answer to an older
// question itself.
'use strict';

// The engine's loader comes in the page's script, which does nothing else
// here.
importScripts('ludrin2.js');

// A question asked once as the worker starts, unheard: a browser runs new
// WebAssembly slowly at first, and this way that is over before the user's
// first question, which is then answered as quickly as any. Generation 0 is
// no question of the page's.
const WARM_UP = {
  generation: 0, type: 'page', gender: 0, text: 'クァクァクァタイガー', kind: 'starts',
  moraeMin: 0, moraeMax: 0, from: 0, forward: true,
};

const search = (engine, job) => engine.UTF8ToString(callEngine(engine, 'ludrin_search', [
  job.generation, job.type === 'where', job.gender, job.text, job.kind, job.moraeMin,
  job.moraeMax, job.from, job.forward, job.scan === true]));

const ready = createLudrinEngine().then((engine) => {
  search(engine, WARM_UP);
  return engine;
});

onmessage = (event) => {
  ready.then((engine) => postMessage({ answer: search(engine, event.data) }));
};
