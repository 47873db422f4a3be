// SPDX-License-Identifier: MIT
// The npm package as installed: the conformance file through it, its
// refusals as LudrinError, where and find.
//   node conformance_test.mjs CONFORMANCE_FILE
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { load, LudrinError } from 'ludrin2';

const l = await load();
const lines = readFileSync(process.argv[2], 'utf8').split('\n');
let checks = 0;
for (let i = 0; i < lines.length; ++i) {
  const line = lines[i];
  if (line === '' || line.startsWith('#')) continue;
  const [kind, gender, text, ...rest] = line.split(' ');
  if (kind === 'page') {
    const names = l.page(Number(text), gender);
    for (let row = 0; row < 8; ++row)
      assert.equal(names.slice(row * 4, row * 4 + 4).join('\t'), lines[i + 1 + row], line);
    i += 8;
  } else if (kind === 'reading') {
    const [name, reading] = rest;
    const address = l.parseAddress(text);
    assert.equal(String(address), text);
    assert.equal(l.name(address.page, address.cell, gender), name, line);
    assert.equal(l.reading(name), reading, line);
  } else if (kind === 'where') {
    const [count, ...addresses] = rest;
    assert.equal(l.count(text, gender), Number(count), line);
    assert.deepEqual(l.where(text, gender, { limit: addresses.length }).map(String), addresses, line);
  } else {
    assert.fail(line);
  }
  ++checks;
}
assert.ok(checks > 500);

assert.ok(l.version().startsWith('2.'));
assert.equal(l.namesVersion(), 2);
assert.equal(l.name(12, 'c4', 'female'), l.page(12, 'female')[14]);
// A page is joined in the script from pieces it keeps: the same names as the
// C library writes, for pieces made on the spot and kept ones alike.
for (const gender of ['male', 'female', 'none']) {
  for (const pass of [1, 2]) {
    for (const start of [-2147483648, -300, 2147483347]) {
      for (let page = start; page < start + 300; ++page) {
        const names = l.page(page, gender);
        for (let cell = 0; cell < 32; ++cell) {
          if (names[cell] !== l.name(page, cell, gender))
            assert.fail(`${gender} ${page}:${cell}, pass ${pass}: ${names[cell]}`);
        }
      }
    }
  }
}
const refusals = [
  [() => l.page(0, 'Male'), -1],
  [() => l.name(0, 32), -2],
  [() => l.reading('Sayumoson'), -6],
  [() => l.where('1'), -7],
  [() => l.finder('male', {}), -8],
  [() => l.parseAddress('12:E1'), -11],
];
for (const [call, status] of refusals) {
  assert.throws(call, (e) => e instanceof LudrinError && e.status === status && e.message.length > 0);
}
assert.throws(() => l.page(2 ** 31), RangeError);

assert.deepEqual(l.where('ヴァヴァヴァヴァ', 'none', { start: 1500000000 }).map(String),
                 ['1924236877:B1', '866760880:C1', '1236693865:A1']);
const finder = l.finder('male', { starts: 'クァクァクァタイガー' });
assert.equal(finder.count(), 242);
const pages = [...finder.pages()];
assert.equal(pages[0], 36474559);
assert.equal(new Set(pages).size, pages.length);
assert.equal(pages.reduce((sum, page) => sum + finder.cells(page).length, 0), 242);
assert.deepEqual(finder.cells(36474559).map(String), ['36474559:D8']);
finder.release();
assert.deepEqual([...l.find('male', { starts: 'クァクァクァクァ' })], []);
assert.equal(l.finder('female', { starts: 'sa' }).count(), null);
const common = l.find('female', { starts: 'sa', morae: 3, start: 5, backward: true }).next().value;
assert.ok(common <= 5);
// A common name's every address: the module's memory grows to hold them.
assert.equal(l.where('アカ', 'none').length, 5908736);
console.log(`ludrin2 ${l.version()}: ${checks} conformance lines and the calls passed`);
