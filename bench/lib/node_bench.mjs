// SPDX-License-Identifier: MIT
// Names per second in Node, in one process: the npm package's page calls
// beside faker-js's fakerJA.person.firstName(). Prints the figures and
// their ratio; asserts nothing.
//   node node_bench.mjs [SECONDS]   with ludrin2 and @faker-js/faker installed
import { fakerJA } from '@faker-js/faker';
import { load } from 'ludrin2';

const seconds = Number(process.argv[2] ?? 2);

function rate(what, batch) {
  let names = 0;
  for (const end = performance.now() + 300; performance.now() < end;) names += batch();  // warm up
  names = 0;
  const start = performance.now();
  let now = start;
  while (now - start < seconds * 1000) {
    names += batch();
    now = performance.now();
  }
  const perSecond = names / ((now - start) / 1000);
  console.log(`${what}: ${(perSecond / 1e6).toFixed(2)} M names/s`);
  return perSecond;
}

const l = await load();
let page = 0, sink = 0;
const ours = rate('node ludrin2 page()', () => {
  let n = 0;
  for (let i = 0; i < 100; ++i) {
    const names = l.page(page++, 'male');
    sink += names[31].length;
    n += names.length;
  }
  return n;
});
fakerJA.seed(12);
const theirs = rate('node fakerJA.person.firstName()', () => {
  for (let i = 0; i < 3200; ++i) sink += fakerJA.person.firstName().length;
  return 3200;
});
globalThis.sink = sink;  // kept, so neither loop is optimised away
console.log(`ratio: ${(ours / theirs).toFixed(2)}x`);
