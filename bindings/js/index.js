// SPDX-License-Identifier: MIT
// ludrin2: katakana names for fictional characters, the same for a page in
// every 2.x. The C library compiled to WebAssembly, with nothing imported:
// the same module runs in Node and in a browser page.
//
//   import { load } from 'ludrin2';
//   const l = await load();
//   l.page(12, 'male');

const GENDERS = ['male', 'female', 'none'];
const CELLS = 32;
const PAGE_SIZE = 32 * 32 + 1;
const NOT_FOUND = -9;
const UNKNOWN = -10;
const PAGE_MIN = -2147483648;
const PAGE_MAX = 2147483647;

/** A refusal of the library: `status` is the C library's LUDRIN2_E_* value. */
export class LudrinError extends Error {
  constructor(status, message) {
    super(message);
    this.name = 'LudrinError';
    this.status = status;
  }
}

/** A name's place: its page and its cell, 0 to 31 in row order; prints as "12:C4". */
export class Address {
  constructor(page, cell) {
    this.page = page;
    this.cell = cell;
  }
  toString() {
    return `${this.page}:${'ABCD'[this.cell % 4]}${Math.floor(this.cell / 4) + 1}`;
  }
}

async function wasmBytes(url) {
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`ludrin2: ${url} gave ${response.status}`);
  return response.arrayBuffer();
}

/**
 * Loads the library. `options.wasm` may name the module's URL; by default it
 * is the ludrin2.wasm beside this file, found as bundlers expect.
 */
export async function load(options = {}) {
  const url = options.wasm ? new URL(options.wasm, import.meta.url)
                           : new URL('./ludrin2.wasm', import.meta.url);
  // What the C library's runtime asks of its host: no environment, and an
  // exit that can only be a fault.
  let memory = null;
  const none = (count, size) => {
    const view = new DataView(memory.buffer);
    view.setUint32(count, 0, true);
    view.setUint32(size, 0, true);
    return 0;
  };
  const imports = {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      environ_sizes_get: none,
      environ_get: () => 0,
      proc_exit(code) {
        throw new Error(`ludrin2: the module stopped (${code})`);
      },
    },
  };
  const { instance } = await WebAssembly.instantiate(await wasmBytes(url), imports);
  memory = instance.exports.memory;
  instance.exports._initialize();
  return new Ludrin2(instance.exports);
}

class Ludrin2 {
  #x;
  #scratch;  // room for any answer of a fixed size: a page, a name, an address
  #encoder = new TextEncoder();
  #decoder = new TextDecoder();
  #finders;
  #entries = [];  // per gender, every table entry as a string: a page's names are joined from them
  #pieces = [null, null, null];  // per gender, the entries, then every two in a row, by the module's numbers
  #units = null;

  constructor(exports) {
    this.#x = exports;
    this.#scratch = exports.malloc(PAGE_SIZE + 64);
    this.#finders = new FinalizationRegistry((handle) => exports.ludrin2_finder_free(handle));
    const room = 1 << 15;
    const at = exports.malloc(room * 2);
    for (let g = 0; g < GENDERS.length; ++g) {
      const n = exports.ludrin2_js_entries(g, at, room);
      if (n < 0) throw new Error('ludrin2: the tables do not fit');
      const units = new Uint16Array(exports.memory.buffer, at, n);
      const entries = [];
      for (let i = 0; i < n; i += units[i] + 1)
        entries.push(String.fromCharCode(...units.subarray(i + 1, i + 1 + units[i])));
      this.#entries.push(entries);
    }
    exports.free(at);
  }

  // The module's memory as 16-bit units, made again only after it grew (the
  // old view is then empty: asking the memory for its buffer costs more).
  #u16() {
    if (this.#units === null || this.#units.length === 0)
      this.#units = new Uint16Array(this.#x.memory.buffer);
    return this.#units;
  }

  #bytes() {
    return new Uint8Array(this.#x.memory.buffer);
  }
  #error(status) {
    const text = this.#x.ludrin2_error_text(status);
    const bytes = this.#bytes();
    let end = text;
    while (bytes[end] !== 0) ++end;
    return new LudrinError(status, this.#decoder.decode(bytes.subarray(text, end)));
  }
  #check(status) {
    if (status < 0) throw this.#error(status);
    return status;
  }
  #gender(gender) {
    const g = GENDERS.indexOf(gender);
    if (g < 0) throw this.#error(-1);
    return g;
  }
  #page(page) {
    if (!Number.isInteger(page) || page < PAGE_MIN || page > PAGE_MAX)
      throw new RangeError(`a page is an integer from -2147483648 to 2147483647, not ${page}`);
    return page;
  }
  #text(at, length) {
    return this.#decoder.decode(this.#bytes().subarray(at, at + length));
  }
  // A string in the module's memory, NUL-terminated, for `use`; then freed.
  #withText(text, use) {
    if (typeof text !== 'string') throw new TypeError('a text is a string');
    const bytes = this.#encoder.encode(text);
    const at = this.#x.malloc(bytes.length + 1);
    try {
      const memory = this.#bytes();
      memory.set(bytes, at);
      memory[at + bytes.length] = 0;
      return use(at);
    } finally {
      this.#x.free(at);
    }
  }

  /** The library's version, "2.x.y". */
  version() {
    const at = this.#x.ludrin2_version();
    const bytes = this.#bytes();
    let end = at;
    while (bytes[end] !== 0) ++end;
    return this.#text(at, end - at);
  }
  /** The names' own version: 2 for as long as page N gives the same names. */
  namesVersion() {
    return this.#x.ludrin2_names_version();
  }
  /** The 32 names of `page`, row by row. */
  page(page, gender = 'male') {
    const g = this.#gender(gender);
    if (this.#x.ludrin2_js_page_entries(g, this.#page(page), this.#scratch) < 0)
      throw new Error('ludrin2: the tables do not fit');
    const codes = this.#u16();
    const pieces = this.#pieces[g] ?? this.#piecesOf(g);
    const names = new Array(CELLS);
    let at = this.#scratch >>> 1;
    for (let i = 0; i < CELLS; ++i) {
      // One piece, or two: a syllable or two syllables in a row, then the
      // name's last two entries.
      const count = codes[at];
      const last = codes[at + count];
      let name = pieces[last];
      if (count === 2) name = pieces[codes[at + 1]] + name;
      names[i] = name;
      at += count + 1;
    }
    return names;
  }
  // A gender's pieces, made on its first page: every entry, then every two
  // entries in a row (n + first * n + second), some 40,000 strings made in a
  // few milliseconds. Made at once they lie side by side in memory, which
  // pages read a little quicker, and a page needs no test for a piece not
  // yet made.
  #piecesOf(g) {
    const entries = this.#entries[g];
    const pieces = entries.slice();
    for (const first of entries)
      for (const second of entries) pieces.push(first + second);
    return (this.#pieces[g] = pieces);
  }

  /** The name at `cell` of `page`: 0 to 31 in row order, or "A1" to "D8". */
  name(page, cell, gender = 'male') {
    if (typeof cell === 'string') cell = this.parseAddress(`0:${cell}`).cell;
    const n = this.#check(this.#x.ludrin2_name(this.#gender(gender), this.#page(page), cell,
                                               this.#scratch, 64));
    return this.#text(this.#scratch, n);
  }
  /** The Latin reading of a katakana name: "サユモソン" gives "Sayumoson". */
  reading(name) {
    return this.#withText(name, (at) => {
      const n = this.#check(this.#x.ludrin2_reading(at, 0, 0));
      const out = this.#x.malloc(n + 1);
      try {
        this.#check(this.#x.ludrin2_reading(at, out, n + 1));
        return this.#text(out, n);
      } finally {
        this.#x.free(out);
      }
    });
  }
  /** Reads "12:C4" (and "$C:c4") into an Address. */
  parseAddress(text) {
    return this.#withText(text, (at) => {
      this.#check(this.#x.ludrin2_parse_address(at, this.#scratch));
      const view = new DataView(this.#x.memory.buffer, this.#scratch, 8);
      return new Address(view.getInt32(0, true), view.getInt32(4, true));
    });
  }
  /** How many addresses over all pages hold the whole name (kana or rōmaji). */
  count(name, gender = 'male') {
    const g = this.#gender(gender);
    return this.#withText(name, (at) => {
      this.#check(this.#x.ludrin2_where(g, at, 0, 0, 0, 0, this.#scratch));
      return Number(new DataView(this.#x.memory.buffer).getBigUint64(this.#scratch, true));
    });
  }
  /**
   * The addresses of the whole name in page order from `start` on, going
   * round past the last page: all of them, or the first `limit`.
   */
  where(name, gender = 'male', { start = 0, limit } = {}) {
    const g = this.#gender(gender);
    const capacity = limit ?? this.count(name, gender);
    return this.#withText(name, (at) => {
      const out = this.#x.malloc(Math.max(capacity, 1) * 8);
      try {
        this.#check(this.#x.ludrin2_where(g, at, this.#page(start), out, capacity, this.#scratch, 0));
        const view = new DataView(this.#x.memory.buffer);
        const written = view.getUint32(this.#scratch, true);
        const addresses = [];
        for (let i = 0; i < written; ++i)
          addresses.push(new Address(view.getInt32(out + 8 * i, true), view.getInt32(out + 8 * i + 4, true)));
        return addresses;
      } finally {
        this.#x.free(out);
      }
    });
  }
  /**
   * A pattern read once: `starts`, `ends`, `contains` (kana or rōmaji) and
   * `morae` (a number, or [shortest, longest]).
   */
  finder(gender = 'male', pattern = {}) {
    const g = this.#gender(gender);
    const texts = [pattern.starts, pattern.ends, pattern.contains].map(
        (t) => (t == null ? null : this.#encoder.encode(t)));
    const size = texts.reduce((sum, t) => sum + (t ? t.length + 1 : 0), 20);
    const at = this.#x.malloc(size);
    try {
      const view = new DataView(this.#x.memory.buffer);
      const memory = this.#bytes();
      let next = at + 20;
      texts.forEach((t, i) => {
        let pointer = 0;
        if (t) {
          memory.set(t, next);
          memory[next + t.length] = 0;
          pointer = next;
          next += t.length + 1;
        }
        view.setUint32(at + 4 * i, pointer, true);
      });
      const morae = pattern.morae == null ? [0, 0]
                  : typeof pattern.morae === 'number' ? [pattern.morae, pattern.morae] : pattern.morae;
      view.setInt32(at + 12, morae[0], true);
      view.setInt32(at + 16, morae[1], true);
      this.#check(this.#x.ludrin2_finder_new(g, at, this.#scratch));
      // Afresh: the memory may have grown while the pattern was read.
      const handle = new DataView(this.#x.memory.buffer).getUint32(this.#scratch, true);
      const finder = new Finder(this, this.#x, handle, this.#scratch);
      this.#finders.register(finder, handle, finder);
      finder.release = () => {
        this.#finders.unregister(finder);
        this.#x.ludrin2_finder_free(handle);
      };
      return finder;
    } finally {
      this.#x.free(at);
    }
  }
  /** The pages whose names match a pattern, from `start` itself on, going round once. */
  *find(gender = 'male', { start = 0, backward = false, ...pattern } = {}) {
    const finder = this.finder(gender, pattern);
    try {
      yield* finder.pages(start, backward);
    } finally {
      finder.release();
    }
  }
  // For the finder: a status as an error.
  check(status) {
    return this.#check(status);
  }
}

/** A pattern read once, for asking about many pages. */
class Finder {
  #l;
  #x;
  #handle;
  #scratch;
  constructor(l, exports, handle, scratch) {
    this.#l = l;
    this.#x = exports;
    this.#handle = handle;
    this.#scratch = scratch;
  }
  #found(status) {
    if (status === NOT_FOUND) return null;
    this.#l.check(status);
    return new DataView(this.#x.memory.buffer).getInt32(this.#scratch, true);
  }
  /** The first page with a match from `start` itself on, or null. */
  first(start = 0, backward = false) {
    return this.#found(this.#x.ludrin2_finder_first(this.#handle, start, backward ? 0 : 1, this.#scratch));
  }
  /** The nearest page with a match after `page` (before, backward), going round, or null. */
  next(page, backward = false) {
    return this.#found(this.#x.ludrin2_finder_next(this.#handle, page, backward ? 0 : 1, this.#scratch));
  }
  /** The matching addresses of `page`, in row order. */
  cells(page) {
    this.#l.check(this.#x.ludrin2_finder_cells(this.#handle, page, this.#scratch));
    const mask = new DataView(this.#x.memory.buffer).getUint32(this.#scratch, true);
    const cells = [];
    for (let cell = 0; cell < CELLS; ++cell) if ((mask >>> cell) & 1) cells.push(new Address(page, cell));
    return cells;
  }
  /** How many addresses match over all pages where it is known (a rare pattern), else null. */
  count() {
    const status = this.#x.ludrin2_finder_count(this.#handle, this.#scratch);
    if (status === UNKNOWN) return null;
    this.#l.check(status);
    return Number(new DataView(this.#x.memory.buffer).getBigUint64(this.#scratch, true));
  }
  /** Every page with a match from `start` itself on, once each, going round. */
  *pages(start = 0, backward = false) {
    let current = this.first(start, backward);
    if (current === null) return;
    const all = 2 ** 32;
    const distance = (from, to) => (((backward ? from - to : to - from) % all) + all) % all;
    let travelled = distance(start, current);
    for (;;) {
      yield current;
      const found = this.next(current, backward);
      if (found === null) return;
      travelled += distance(current, found) || all;
      if (travelled >= all) return;
      current = found;
    }
  }
}
