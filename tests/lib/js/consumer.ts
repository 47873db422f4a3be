// SPDX-License-Identifier: MIT
// A typed consumer of the package: tsc --noEmit holds it to index.d.ts.
import { load, LudrinError, type Address, type Gender } from 'ludrin2';

const l = await load();
const gender: Gender = 'female';
const names: string[] = l.page(12, gender);
const first: string = l.name(0, 'B1');
const reading: string = l.reading(first);
const addresses: Address[] = l.where(first, 'male', { limit: 2 });
const page: number | null = l.finder('male', { starts: 'ao', morae: [2, 4] }).first(0);
for (const found of l.find('none', { ends: 'ン', start: -1, backward: true })) {
  const cells: Address[] = l.finder('none', { ends: 'ン' }).cells(found);
  console.log(found, cells.map(String));
  break;
}
try {
  l.reading('abc');
} catch (e) {
  if (e instanceof LudrinError) console.log(e.status);
}
console.log(names.length, reading, addresses.map((a) => a.toString()), page);
