// SPDX-License-Identifier: MIT
// ludrin2: katakana names for fictional characters, the same for a page in every 2.x.

/** The three kinds of names, as the pager writes them. */
export type Gender = 'male' | 'female' | 'none';

/** A refusal of the library: `status` is the C library's LUDRIN2_E_* value. */
export declare class LudrinError extends Error {
  readonly status: number;
}

/** A name's place: its page and its cell, 0 to 31 in row order; prints as "12:C4". */
export declare class Address {
  constructor(page: number, cell: number);
  readonly page: number;
  readonly cell: number;
  toString(): string;
}

/** A pattern: each text kana or rōmaji; `morae` a number or [shortest, longest]. */
export interface Pattern {
  starts?: string;
  ends?: string;
  contains?: string;
  morae?: number | [number, number];
}

/** A pattern read once, for asking about many pages. */
export interface Finder {
  /** The first page with a match from `start` itself on, or null. */
  first(start?: number, backward?: boolean): number | null;
  /** The nearest page with a match after `page` (before, backward), going round, or null. */
  next(page: number, backward?: boolean): number | null;
  /** The matching addresses of `page`, in row order. */
  cells(page: number): Address[];
  /** How many addresses match over all pages, where it is known (a rare pattern), else null. */
  count(): number | null;
  /** Every page with a match from `start` itself on, once each, going round. */
  pages(start?: number, backward?: boolean): Generator<number, void, undefined>;
  /** Frees the finder now rather than when it is collected. */
  release(): void;
}

export interface Ludrin2 {
  /** The library's version, "2.x.y". */
  version(): string;
  /** The names' own version: 2 for as long as page N gives the same names. */
  namesVersion(): number;
  /** The 32 names of `page` (-2147483648 to 2147483647), row by row. */
  page(page: number, gender?: Gender): string[];
  /** The name at `cell` of `page`: 0 to 31 in row order, or "A1" to "D8". */
  name(page: number, cell: number | string, gender?: Gender): string;
  /** The Latin reading of a katakana name: "サユモソン" gives "Sayumoson". */
  reading(name: string): string;
  /** Reads "12:C4" into an Address. */
  parseAddress(text: string): Address;
  /** How many addresses over all pages hold the whole name (kana or rōmaji). */
  count(name: string, gender?: Gender): number;
  /** The addresses of the whole name from `start` on in page order, going round: all, or the first `limit`. */
  where(name: string, gender?: Gender, options?: { start?: number; limit?: number }): Address[];
  /** A pattern read once. */
  finder(gender?: Gender, pattern?: Pattern): Finder;
  /** The pages whose names match a pattern, from `start` itself on, going round once. */
  find(gender?: Gender, options?: Pattern & { start?: number; backward?: boolean }):
      Generator<number, void, undefined>;
}

/** Loads the library; `options.wasm` may name the module's URL (by default the ludrin2.wasm beside this file). */
export declare function load(options?: { wasm?: string | URL }): Promise<Ludrin2>;
