// SPDX-License-Identifier: MIT
// Debian's Firefox driven by puppeteer-core over WebDriver BiDi, for
// tools/browser_driver.py: one JSON request a line on standard input
// ({id, op, args}), one reply a line on standard output ({id, value} or
// {id, error, unsupported}). Nothing else may be written to standard output.
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

let browser = null;
const tabs = new Map(); // handle -> page
let current = null;
let nextHandle = 0;
const errors = [];
const dialogs = [];

function watch(page) {
  const handle = `tab-${++nextHandle}`;
  tabs.set(handle, page);
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error && error.message || error)));
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  return handle;
}

function page() {
  return tabs.get(current);
}

async function element(selector, index) {
  const found = await page().$$(selector);
  if (found.length <= index) {
    throw new Error(`no element ${selector} [${index}] (${found.length} found)`);
  }
  return found[index];
}

async function centre(selector, index) {
  const e = await element(selector, index);
  await e.scrollIntoView();
  const box = await e.boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// A script is a function body with its arguments in `arguments`; it runs as
// the driver's own code, so the page's Content-Security-Policy allows it.
function call(script, args, callback) {
  const list = JSON.stringify(args);
  return callback
    ? `new Promise((done) => (function () { ${script}\n}).apply(window, [...${list}, done]))`
    : `(function () { ${script}\n}).apply(window, ${list})`;
}

class Unsupported extends Error {}

const ops = {
  async launch({ executablePath, dark, lang, downloads, profile }) {
    const prefs = {
      'intl.accept_languages': lang,
      'intl.locale.requested': lang,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      // The downloads panel would take the focus from the page.
      'browser.download.alwaysOpenPanel': false,
      'browser.download.panel.shown': true,
    };
    if (downloads) prefs['browser.download.dir'] = downloads;
    if (dark) {
      prefs['ui.systemUsesDarkTheme'] = 1;
      prefs['layout.css.prefers-color-scheme.content-override'] = 0;
    }
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath,
      headless: true,
      userDataDir: profile,
      defaultViewport: { width: 1024, height: 768 },
      extraPrefsFirefox: prefs,
    });
    // The tab Firefox starts with never gets the focus: no focus events, no
    // change event on leaving a text box, no Space on a button. A tab of
    // our own does, as a user's does.
    const [first] = await browser.pages();
    current = watch(await browser.newPage());
    await page().bringToFront();
    if (first) await first.close();
  },
  async navigate(url) {
    await page().goto(url, { waitUntil: 'load' });
  },
  js(script, args) {
    return page().evaluate(call(script, args, false));
  },
  jsAsync(script, args) {
    return page().evaluate(call(script, args, true));
  },
  async click(selector, index, button) {
    const [x, y] = await centre(selector, index);
    await page().mouse.click(x, y, { button });
  },
  async drag(selector, index, toSelector, toIndex) {
    const mouse = page().mouse;
    const [x, y] = await centre(selector, index);
    await mouse.move(x, y);
    await mouse.down();
    const [x2, y2] = await centre(toSelector, toIndex);
    await mouse.move(x2, y2, { steps: 4 });
    await mouse.up();
  },
  async press(mods, key) {
    const keyboard = page().keyboard;
    for (const mod of mods) await keyboard.down(mod);
    await keyboard.press(key);
    for (const mod of [...mods].reverse()) await keyboard.up(mod);
  },
  async type(text) {
    await page().keyboard.type(text);
  },
  async fill(selector, index, text) {
    const e = await element(selector, index);
    await e.evaluate((input) => {
      input.focus();
      input.select();
    });
    await page().keyboard.press('Backspace');
    await page().keyboard.type(text);
  },
  async upload(selector, index, path) {
    await (await element(selector, index)).uploadFile(path);
  },
  tab() {
    return current;
  },
  tabs() {
    return [...tabs.keys()];
  },
  async newTab(type = 'tab') {
    current = watch(await browser.newPage({ type }));
    await page().bringToFront();
    return current;
  },
  async switchTo(handle) {
    if (!tabs.has(handle)) throw new Error(`no tab ${handle}`);
    current = handle;
    await page().bringToFront();
  },
  async closeTab() {
    await page().close();
    tabs.delete(current);
    current = null;
  },
  consoleErrors() {
    return errors.splice(0);
  },
  dialogs() {
    return dialogs.splice(0);
  },
  async screenshot() {
    return await page().screenshot({ encoding: 'base64' });
  },
  async viewport(width, height, mobile) {
    await page().setViewport(width === null ? { width: 1024, height: 768 }
      : { width, height, deviceScaleFactor: mobile ? 2 : 1, isMobile: mobile, hasTouch: mobile });
  },
  async cache(enabled) {
    await page().setCacheEnabled(enabled);
  },
  async beforeEachDocument(source) {
    const { identifier } = await page().evaluateOnNewDocument(source);
    return identifier;
  },
  async forgetScript(identifier) {
    await page().removeScriptToEvaluateOnNewDocument(identifier);
  },
  async quit() {
    await browser.close();
    setImmediate(() => process.exit(0));
  },
};

const reply = (message) => process.stdout.write(`${JSON.stringify(message)}\n`);

// One request at a time, in order: the Python side waits for each reply.
let queue = Promise.resolve();
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const { id, op, args } = JSON.parse(line);
  queue = queue.then(async () => {
    try {
      if (!ops[op]) throw new Error(`no operation ${op}`);
      const value = await ops[op](...args);
      reply({ id, value: value === undefined ? null : value });
    } catch (error) {
      const unsupported = error instanceof Unsupported || error.name === 'UnsupportedOperation';
      reply({ id, error: String(error && error.stack || error), unsupported });
    }
  });
}).on('close', async () => {
  await queue;
  if (browser) await browser.close().catch(() => {});
  process.exit(0);
});
