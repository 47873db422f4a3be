// SPDX-License-Identifier: MIT
// The web page's script. It only draws and listens: every command, text,
// link, copy, shortlist change and find is decided by the engine
// (ludrin2-engine). This part comes first; the others follow in one scope,
// put together at build time into ludrin2.js, which the find panel's worker
// loads for the engine's loader and callEngine alone.
'use strict';

// Calls the engine's function NAME with numbers, booleans, texts and nulls;
// texts go in as UTF-8 and are freed after the call. The find worker uses it
// too.
function callEngine(engine, name, args) {
  const held = [];
  const values = args.map((value) => {
    if (value === null || value === undefined) return 0;
    if (typeof value === 'boolean') return value ? 1 : 0;
    if (typeof value !== 'string') return value;
    const size = engine.lengthBytesUTF8(value) + 1;
    const at = engine._malloc(size);
    engine.stringToUTF8(value, at, size);
    held.push(at);
    return at;
  });
  try {
    return engine[`_${name}`](...values);
  } finally {
    held.forEach((at) => engine._free(at));
  }
}

