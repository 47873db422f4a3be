// SPDX-License-Identifier: MIT
// The web page's script. It only draws and listens: every command, text,
// link, copy, shortlist change and find is decided by the engine
// (ludrin2-engine). The find panel's worker loads this file for the engine's
// loader and callEngine alone.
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

(() => {
  if (typeof document === 'undefined') return;  // in the find worker
  const STORE_KEY = 'ludrin2.shortlist';
  const LANGUAGE_KEY = 'ludrin2.language';  // the language chosen on the page

  const byRole = (role) => document.querySelector(`[data-role="${role}"]`);
  const pageBox = byRole('PageBox');
  const grid = byRole('NameGrid');
  const status = document.getElementById('status');
  const menu = document.getElementById('grid-menu');

  let engine = null;  // the WebAssembly module
  let form = null;
  // From the form: the grid's size, and the gender radios in the order of
  // the genders' numbers.
  let gridColumns = 0;
  let gridRows = 0;
  let radios = [];
  const cells = [];  // row by row, as the engine's pages
  let anchor = { column: 0, row: 0 };
  let current = { column: 0, row: 0 };
  let dragging = false;
  let pendingCopy = null;

  // "コピー(&C)" or "&Copy" as a menu shows it, and its access key.
  const accessKey = (text) => {
    const m = /&(.)/.exec(text);
    return { label: text.replace('&', ''), key: m ? m[1].toUpperCase() : '' };
  };
  let language = null;  // the engine's choice: { lang, linked, languages }

  const call = (name, ...args) => callEngine(engine, `ludrin_${name}`, args);
  const text = (name, ...args) => engine.UTF8ToString(call(name, ...args));
  const reply = (name, ...args) => JSON.parse(text(name, ...args));

  function checkedGender() {
    const index = radios.findIndex((radio) => radio.checked);
    return index < 0 ? 2 : index;
  }

  function timeOfDay() {
    const now = new Date();
    return [now.getHours(), now.getMinutes(), now.getSeconds(), now.getMilliseconds()];
  }

  // --- The form ---

  function applyForm() {
    for (const control of form.controls) {
      const element = byRole(control.role);
      if (!element) continue;
      if (control.hint) {
        (element.type === 'radio' ? element.parentElement : element).title = control.hint;
      }
      if (element === pageBox) {
        pageBox.value = control.text;
      } else if (element.type === 'radio') {
        element.nextElementSibling.textContent = control.text;
        element.checked = control.checked;
      } else if (element.tagName === 'FIELDSET') {
        element.querySelector('legend').textContent = control.text;
      } else if (element !== grid) {
        element.textContent = control.text;
      }
      if (element.tagName === 'BUTTON' && control.command !== 'None') {
        element.addEventListener('click', () => run(control.command));
      }
    }
    document.title = form.caption;
    document.getElementById('caption').textContent = form.caption;
    document.getElementById('shortlist-close').setAttribute('aria-label', form.page.close);
    exportFormat.setAttribute('aria-label', form.page.format);
    document.querySelector('.import span').textContent = form.page.import;
  }

  // The language switch: a choice is kept in local storage for every later
  // visit and shows the page again in it. Where storage is refused, the
  // link keeps the choice instead.
  function buildLanguageSwitch() {
    const choice = document.getElementById('language');
    choice.setAttribute('aria-label', form.page.language);
    choice.title = form.page.language;
    for (const { tag, name } of language.languages) {
      const option = new Option(name, tag, false, tag === language.lang);
      option.lang = tag;
      choice.add(option);
    }
    choice.addEventListener('change', () => {
      const link = location.hash.slice(1).replace(/[?&]lang=[^&]*/, '');
      let kept = true;
      try {
        localStorage.setItem(LANGUAGE_KEY, choice.value);
      } catch {
        kept = false;
      }
      const query = kept ? '' : `${link.includes('?') ? '&' : '?'}lang=${choice.value}`;
      history.replaceState(null, '', `#${link}${query}`);
      location.reload();
    });
  }

  function buildGrid() {
    const body = grid.tBodies[0];
    grid.setAttribute('aria-rowcount', gridRows);
    grid.setAttribute('aria-colcount', gridColumns);
    for (let row = 0; row < gridRows; ++row) {
      const tr = body.insertRow();
      tr.setAttribute('role', 'row');
      for (let column = 0; column < gridColumns; ++column) {
        const td = tr.insertCell();
        td.setAttribute('role', 'gridcell');
        td.tabIndex = -1;
        td.dataset.column = column;
        td.dataset.row = row;
        cells.push(td);
      }
    }
    cells[0].tabIndex = 0;
  }

  // --- Commands ---

  // The address keeps the page and the find.
  function showLink(link) {
    // A language the link asked for stays in it.
    if (link && language.linked) link += `${link.includes('?') ? '&' : '?'}lang=${language.lang}`;
    if (link && location.hash.slice(1) !== link) history.replaceState(null, '', `#${link}`);
    document.documentElement.dataset.page = link;
  }

  function render(view) {
    pageBox.value = view.pageText;
    radios[view.gender].checked = true;
    view.cells.forEach((text, i) => {
      cells[i].textContent = text;
      if (view.hints[i] && text) cells[i].title = view.hints[i];
      else cells[i].removeAttribute('title');
    });
    showReadings(view);
    if (view.link) status.textContent = view.announcement;
    if (view.error) window.alert(`${form.caption}\n\n${view.error}`);
    if (view.link && !performance.getEntriesByName('ludrin-first-grid').length) {
      performance.mark('ludrin-first-grid');
    }
    showFind(view);
  }

  // --- Names in Latin letters ---

  const readingsBox = document.getElementById('readings-shown');

  // The grid's view as the engine gives it: the checkbox and the menu's
  // check mark, and the choice into local storage once the user made it.
  function showReadings(view) {
    readingsBox.checked = view.readingsShown;
    grid.classList.toggle('readings', view.readingsShown);
    const item = menu.querySelector('[data-action="ShowReadings"]');
    if (item) item.setAttribute('aria-checked', String(view.readingsShown));
    if (view.storeReadings === undefined) return;
    try {
      localStorage.setItem(form.readingsKey, view.storeReadings);
    } catch {
      // Not kept for the next visit; this one goes on.
    }
  }

  function setReadings(shown) {
    render(reply('show_readings', shown));
  }

  function buildReadings() {
    const action = form.gridActions.find((a) => a.action === 'ShowReadings');
    labelWithKey(readingsBox.nextElementSibling, action.text, readingsBox);
    readingsBox.addEventListener('change', () => setReadings(readingsBox.checked));
    readingsBox.checked = call('start_readings', readStoreKey(form.readingsKey)) === 1;
    grid.classList.toggle('readings', readingsBox.checked);
  }

  function run(command) {
    render(reply('run', command, pageBox.value, checkedGender(), ...timeOfDay()));
  }

  function openLink() {
    if (location.hash.length <= 1) return;
    // A link in another language is a new load of the page in it.
    const linked = reply('language_of_link', location.hash).lang;
    if (linked && linked !== language.lang) {
      location.reload();
      return;
    }
    const view = reply('open_link', location.hash);
    render(view);
    // A link's find: the panel shows its question.
    if (view.find.question) {
      fillFind(view.find.question);
      findPanel.hidden = false;
    }
  }

  // --- Selecting and copying cells ---

  const cellAt = (at) => cells[at.row * gridColumns + at.column];

  function selection() {
    return {
      left: Math.min(anchor.column, current.column),
      top: Math.min(anchor.row, current.row),
      right: Math.max(anchor.column, current.column),
      bottom: Math.max(anchor.row, current.row),
    };
  }

  function showSelection(focus) {
    const s = selection();
    for (const td of cells) {
      const column = Number(td.dataset.column);
      const row = Number(td.dataset.row);
      const selected = column >= s.left && column <= s.right && row >= s.top && row <= s.bottom;
      td.setAttribute('aria-selected', selected ? 'true' : 'false');
      td.tabIndex = -1;
    }
    const td = cellAt(current);
    td.tabIndex = 0;
    if (focus) td.focus();
  }

  function select(at, extend) {
    current = at;
    if (!extend) anchor = at;
    showSelection(true);
  }

  function copySelection(withReading) {
    const s = selection();
    return text('copy', s.left, s.top, s.right, s.bottom, withReading);
  }

  function copyWith(text) {
    pendingCopy = text;
    document.execCommand('copy');
    pendingCopy = null;
  }

  document.addEventListener('copy', (event) => {
    let text = pendingCopy;
    if (text === null && grid.contains(document.activeElement)) text = copySelection(false);
    if (text === null) return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  });

  function runAction(action) {
    if (!call('can_run', action)) return;
    switch (action) {
      case 'Copy': copyWith(copySelection(false)); break;
      case 'CopyWithReading': copyWith(copySelection(true)); break;
      case 'SelectAll':
        anchor = { column: 0, row: 0 };
        current = { column: gridColumns - 1, row: gridRows - 1 };
        showSelection(false);
        break;
      case 'Keep': {
        const s = selection();
        store('shortlist_keep', s.left, s.top, s.right, s.bottom);
        break;
      }
      case 'OpenShortlist': openShortlist(); break;
      case 'Find': openFind(); break;
      case 'ShowReadings': setReadings(!readingsBox.checked); break;
      default: break;
    }
  }

  grid.addEventListener('keydown', (event) => {
    const moves = {
      ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1],
      Home: [-gridColumns, 0], End: [gridColumns, 0],
    };
    const move = moves[event.key];
    if (move && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      select({
        column: Math.max(0, Math.min(gridColumns - 1, current.column + move[0])),
        row: Math.max(0, Math.min(gridRows - 1, current.row + move[1])),
      }, event.shiftKey);
      return;
    }
    // The grid's keys, as the engine reads them: its actions, and the menu
    // from the keyboard, where the browser does not make one itself.
    const action = text('grid_key', event.key, event.ctrlKey || event.metaKey, event.shiftKey,
                        event.altKey);
    if (action === 'menu') {
      event.preventDefault();
      const box = cellAt(current).getBoundingClientRect();
      openMenu(box.left + 8, box.bottom);
      return;
    }
    // Ctrl+C goes on to the browser's own copy, which asks for the text.
    if (action !== 'none' && action !== 'Copy') {
      event.preventDefault();
      runAction(action);
    }
  });

  grid.addEventListener('mousedown', (event) => {
    const td = event.target.closest('td');
    if (!td || event.button !== 0) return;
    event.preventDefault();
    dragging = true;
    select({ column: Number(td.dataset.column), row: Number(td.dataset.row) }, event.shiftKey);
  });
  grid.addEventListener('mouseover', (event) => {
    const td = event.target.closest('td');
    if (!dragging || !td || !(event.buttons & 1)) return;
    select({ column: Number(td.dataset.column), row: Number(td.dataset.row) }, true);
  });
  document.addEventListener('mouseup', () => { dragging = false; });
  grid.addEventListener('focusin', (event) => {
    if (event.target === grid) cellAt(current).focus();
    if (!cells.some((td) => td.getAttribute('aria-selected') === 'true')) showSelection(false);
  });

  // --- The grid's context menu ---

  function buildMenu() {
    for (const a of form.gridActions) {
      const item = document.createElement('button');
      const { label, key } = accessKey(a.text);
      item.type = 'button';
      item.setAttribute('role', a.checkable ? 'menuitemcheckbox' : 'menuitem');
      if (a.checkable) item.setAttribute('aria-checked', String(readingsBox.checked));
      item.dataset.action = a.action;
      item.dataset.key = key;
      item.tabIndex = -1;
      const text = document.createElement('span');
      text.textContent = label;
      const keyText = document.createElement('span');
      keyText.className = 'key';
      keyText.textContent = a.keyText;
      item.append(text, keyText);
      item.addEventListener('click', () => {
        closeMenu(true);
        runAction(a.action);
      });
      menu.append(item);
    }
  }

  function openMenu(x, y) {
    for (const item of menu.children) item.disabled = !call('can_run', item.dataset.action);
    menu.hidden = false;
    const box = menu.getBoundingClientRect();
    menu.style.left = `${Math.max(0, Math.min(x, innerWidth - box.width))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, innerHeight - box.height))}px`;
    const first = [...menu.children].find((item) => !item.disabled);
    if (first) first.focus();
  }

  function closeMenu(refocus) {
    if (menu.hidden) return;
    menu.hidden = true;
    if (refocus) cellAt(current).focus();
  }

  grid.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    const td = event.target.closest('td');
    // A right click on a cell outside the selection selects it, as in the windows.
    if (td && event.button === 2) {
      const at = { column: Number(td.dataset.column), row: Number(td.dataset.row) };
      const s = selection();
      if (at.column < s.left || at.column > s.right || at.row < s.top || at.row > s.bottom) {
        select(at, false);
      }
    }
    if (event.button === 2) {
      openMenu(event.clientX, event.clientY);
    } else {
      const box = cellAt(current).getBoundingClientRect();
      openMenu(box.left + 8, box.bottom);
    }
  });

  menu.addEventListener('keydown', (event) => {
    const items = [...menu.children].filter((item) => !item.disabled);
    const at = items.indexOf(document.activeElement);
    if (event.key === 'Escape') {
      event.preventDefault();
      closeMenu(true);
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      items[(at + step + items.length) % items.length].focus();
    } else if (event.key.length === 1) {
      const item = items.find((i) => i.dataset.key === event.key.toUpperCase());
      if (item) {
        event.preventDefault();
        item.click();
      }
    }
  });
  document.addEventListener('mousedown', (event) => {
    if (!menu.contains(event.target)) closeMenu(false);
  });
  menu.addEventListener('focusout', (event) => {
    if (!menu.contains(event.relatedTarget)) closeMenu(false);
  });

  // --- The shortlist ---

  const shortlist = document.getElementById('shortlist');
  const shortlistBody = document.querySelector('#shortlist-table tbody');
  const shortlistMessage = document.getElementById('shortlist-message');
  const exportFormat = document.getElementById('export-format');
  let selectedRow = -1;

  function readStoreKey(key) {
    try {
      return localStorage.getItem(key);
    } catch {
      return null;
    }
  }

  const readStore = () => readStoreKey(STORE_KEY);

  // Hands the engine a change with what storage holds now, then does what
  // it says: moves an unreadable text aside, stores the new text, shows its
  // message and the list. Another tab may be changing the list at the same
  // moment: its read and write must not fall between ours, or one change is
  // lost, so each change holds the list's lock from read to write. The lock
  // grants requests in the order they are made, which keeps this tab's
  // changes in the order the user made them. Without locks, a change runs
  // at once, as before.
  function store(name, ...args) {
    const change = () => storeNow(name, ...args);
    if (!navigator.locks) return Promise.resolve(change());
    return navigator.locks.request(STORE_KEY, async () => {
      await caughtUp();
      if (change()) await markWritten();
    });
  }

  // Holding the lock is not enough: the browser hands this tab another
  // tab's write some time after that tab let the lock go. So each write
  // counts up a number beside the list, and the tab that wrote last holds a
  // lock named after it; the next change waits until this tab's storage
  // shows that number (for a second at most, should that tab have gone).
  const WRITTEN_KEY = `${STORE_KEY}.written`;
  const WRITTEN_LOCK = `${STORE_KEY}.written `;
  let releaseWritten = () => {};

  const writtenHere = () => Number(readStoreKey(WRITTEN_KEY)) || 0;

  async function lastWritten() {
    const { held } = await navigator.locks.query();
    return Math.max(0, ...held.filter((lock) => lock.name.startsWith(WRITTEN_LOCK))
      .map((lock) => Number(lock.name.slice(WRITTEN_LOCK.length))));
  }

  async function caughtUp() {
    const last = await lastWritten();
    for (let waited = 0; writtenHere() < last && waited < 1000; waited += 10) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  async function markWritten() {
    const written = Math.max(writtenHere(), await lastWritten()) + 1;
    try {
      localStorage.setItem(WRITTEN_KEY, String(written));
    } catch {
      return;
    }
    releaseWritten();
    await new Promise((granted) => {
      navigator.locks.request(WRITTEN_LOCK + written, { mode: 'shared' }, () => {
        granted();
        return new Promise((release) => { releaseWritten = release; });
      });
    });
  }

  function storeNow(name, ...args) {
    const step = reply(name, ...args, readStore(), Date.now());
    const messages = [step.message];
    if (step.write !== null) {
      let ok = true;
      try {
        if (step.moveAsideTo) localStorage.setItem(step.moveAsideTo, readStore() ?? '');
        localStorage.setItem(STORE_KEY, step.write);
      } catch {
        ok = false;
      }
      messages.push(text('shortlist_written', ok));
    }
    shortlistMessage.textContent = messages.filter(Boolean).join('\n');
    renderShortlist(step.rows);
    return step.write !== null;
  }

  function renderShortlist(rows) {
    if (selectedRow >= rows.length) selectedRow = rows.length - 1;
    // Redrawing must not lose a note being typed, nor the focus: both
    // follow their name, which another tab's change may have moved.
    const focused = shortlistBody.contains(document.activeElement) ? document.activeElement : null;
    const focusedKey = focused && focused.closest('tr').dataset.key;
    const typing = focused && focused.type === 'text'
      ? { value: focused.value, start: focused.selectionStart, end: focused.selectionEnd } : null;
    shortlistBody.replaceChildren();
    rows.forEach((entry, index) => {
      const tr = shortlistBody.insertRow();
      tr.dataset.key = `${entry.gender} ${entry.address}`;
      tr.setAttribute('aria-selected', index === selectedRow ? 'true' : 'false');
      for (const text of [entry.name, entry.reading, entry.gender, entry.address]) {
        tr.insertCell().textContent = text;
      }
      // The note and the used mark, each stored as soon as it changes.
      const field = (type, column, call, value) => {
        const input = document.createElement('input');
        input.type = type;
        input.setAttribute('aria-label', `${form.shortlist.columns[column]} ${entry.name}`);
        input.addEventListener('change', () => store(call, index, value(input)));
        tr.insertCell().append(input);
        return input;
      };
      const note = field('text', 4, 'shortlist_set_note', (input) => input.value);
      note.defaultValue = entry.note;
      const used = field('checkbox', 5, 'shortlist_set_used', (input) => input.checked);
      used.checked = entry.used;
      tr.addEventListener('focusin', () => selectRow(index));
      tr.addEventListener('mousedown', () => selectRow(index));
      if (tr.dataset.key !== focusedKey) return;
      if (focused.type === 'checkbox') {
        used.focus();
        return;
      }
      note.focus();
      if (!typing) return;
      if (typing.value !== focused.defaultValue) note.value = typing.value;
      const restore = () => note.setSelectionRange(typing.start, typing.end);
      restore();
      // In a tab in the background the browser puts the caret back at the
      // start when the tab comes forward; put it where it was.
      if (!document.hasFocus()) note.addEventListener('focus', restore, { once: true });
    });
    updateShortlistButtons();
  }

  function selectRow(index) {
    selectedRow = index;
    [...shortlistBody.rows].forEach((tr, i) =>
      tr.setAttribute('aria-selected', i === index ? 'true' : 'false'));
    updateShortlistButtons();
  }

  const shortlistButton = (action) => shortlist.querySelector(`[data-action="${action}"]`);

  // Which buttons can be used, by the windows' rule; one row at most is
  // selected here.
  function updateShortlistButtons() {
    for (const action of form.shortlist.actions) {
      shortlistButton(action.action).disabled =
        !call('shortlist_can_run', action.action, selectedRow >= 0 ? 1 : 0);
    }
  }

  function buildShortlist() {
    document.getElementById('shortlist-title').textContent = form.shortlist.title;
    const head = document.querySelector('#shortlist-table thead tr');
    for (const title of form.shortlist.columns) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = title;
      head.append(th);
    }
    for (const action of form.shortlist.actions) {
      shortlistButton(action.action).textContent = accessKey(action.text).label;
    }
    form.shortlist.formats.forEach((format, index) => {
      exportFormat.add(new Option(format.title, index));
    });
    shortlistButton('Remove').addEventListener('click', () => {
      if (selectedRow < 0) return;
      const row = selectedRow;
      store('shortlist_remove', row);
    });
    shortlistButton('OpenPage').addEventListener('click', () => {
      if (selectedRow < 0) return;
      render(reply('shortlist_open', selectedRow));
    });
    shortlistButton('Export').addEventListener('click', () => {
      const index = Number(exportFormat.value);
      const bytes = text('shortlist_export', index, true);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=utf-8' }));
      link.download = `ludrin2-shortlist.${form.shortlist.formats[index].suffix}`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    });
    document.getElementById('import-file').addEventListener('change', async (event) => {
      const file = event.target.files[0];
      if (!file) return;
      const content = await file.text();
      event.target.value = '';
      store('shortlist_import', content);
    });
    document.getElementById('shortlist-close').addEventListener('click', () => {
      shortlist.hidden = true;
      cellAt(current).focus();
    });
    // Another tab changed the list: show what storage holds now.
    window.addEventListener('storage', (event) => {
      if (event.key === STORE_KEY || event.key === null) {
        store('shortlist_sync');
      }
    });
  }

  function openShortlist() {
    shortlist.hidden = false;
    document.getElementById('shortlist-title').tabIndex = -1;
    document.getElementById('shortlist-title').focus();
  }

  // --- The find panel ---

  // The panel asks the engine, which keeps the question, its marks and the
  // generation of the search that may answer it; the search itself runs in
  // a worker, ended when a new question, Esc or 消去 makes it stale.
  const findPanel = document.getElementById('find');
  const findText = document.getElementById('find-text');
  const findLine = document.getElementById('find-line');
  const findFound = document.getElementById('find-found');
  const findList = document.getElementById('find-list');
  const moraeMin = document.getElementById('find-morae-min');
  const moraeMax = document.getElementById('find-morae-max');
  const findButton = (name) => findPanel.querySelector(`[data-find="${name}"]`);
  let findKinds = [];  // the radios, in the engine's order
  let worker = null;
  let searching = false;  // the worker runs a job
  let listed = '';

  // "名前(&N):" on a label or button, its key as an access key.
  function labelWithKey(element, text, target) {
    const { label, key } = accessKey(text);
    element.textContent = label;
    if (key) (target || element).accessKey = key.toLowerCase();
  }

  const findKind = () => (findKinds.find((radio) => radio.checked) || findKinds[0]).value;
  // The panel's controls by the engine's names for them.
  const findControls = {
    moraeMin, moraeMax, addresses: findList,
    previous: findButton('previous'), next: findButton('next'), where: findButton('where'),
    clear: findButton('clear'), close: findButton('close'),
  };

  // The controls the checked kind allows, as the engine's form says.
  function updateFindButtons() {
    const kind = form.find.kinds.find((k) => k.name === findKind()) || form.find.kinds[0];
    for (const [name, enabled] of Object.entries(kind.enabled)) {
      findControls[name].disabled = !enabled;
    }
  }

  function fillFind(question) {
    findText.value = question.text;
    for (const radio of findKinds) radio.checked = radio.value === question.kind;
    moraeMin.value = question.moraeMin;
    moraeMax.value = question.moraeMax;
    updateFindButtons();
  }

  function buildFind() {
    const f = form.find;
    document.getElementById('find-title').textContent = f.title;
    labelWithKey(document.getElementById('find-text-label'), f.textLabel, findText);
    findText.placeholder = f.textHint;
    const kinds = document.getElementById('find-kinds');
    kinds.querySelector('legend').textContent = f.kindLabel;
    findKinds = f.kinds.map((kind, index) => {
      const label = document.createElement('label');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'find-kind';
      radio.value = kind.name;
      radio.checked = index === 0;
      radio.addEventListener('change', updateFindButtons);
      const caption = document.createElement('span');
      caption.textContent = kind.text;
      label.append(radio, caption);
      kinds.append(label);
      return radio;
    });
    labelWithKey(document.getElementById('find-morae-label'), f.moraeLabel, moraeMin);
    document.getElementById('find-morae-to').textContent = f.moraeTo;
    moraeMax.setAttribute('aria-labelledby', 'find-morae-label find-morae-to');
    for (const box of [moraeMin, moraeMax]) {
      for (let n = 0; n <= f.moraeLimit; ++n) box.add(new Option(n ? String(n) : f.moraeAny, n));
    }
    for (const name of ['previous', 'next', 'where', 'clear', 'close']) {
      labelWithKey(findButton(name), f[name]);
    }
    labelWithKey(document.getElementById('find-list-label'), f.addressesLabel, findList);
    findButton('previous').addEventListener('click', () => ask(false));
    findButton('next').addEventListener('click', () => ask(true));
    findButton('where').addEventListener('click', () => ask(true));
    findButton('clear').addEventListener('click', () => showFind(reply('find_clear')));
    findButton('close').addEventListener('click', closeFind);
    findList.addEventListener('dblclick', openFound);
    updateFindButtons();
  }

  function openFind() {
    findPanel.hidden = false;
    ensureWorker();
    findText.focus();
    findText.select();
  }

  function closeFind() {
    findPanel.hidden = true;
    cellAt(current).focus();
  }

  function ask(forward) {
    const view = reply('find_ask', findText.value, findKind(), Number(moraeMin.value),
                       Number(moraeMax.value), forward);
    if (view.cells) render(view);
    else showFind(view);
  }

  function endSearch() {
    if (!searching) return;
    worker.terminate();
    worker = null;
    searching = false;
  }

  function stopSearch() {
    showFind(reply('find_stop'));
  }

  // The worker is made as the panel opens, so it is ready by the first
  // question.
  function ensureWorker() {
    if (worker) return;
    worker = new Worker('find-worker.js');
    worker.onmessage = (event) => answered(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      endSearch();
      stopSearch();
    };
  }

  function search(job) {
    ensureWorker();
    searching = true;
    worker.postMessage(job);
  }

  // The worker's word: how far it has come, or its answer, which the engine
  // drops when it answers an older question.
  function answered(message) {
    if (!message.done) {
      showFind(reply('find_progress', message.generation, message.searched));
      return;
    }
    searching = false;
    // A whole name's nearest addresses, each its page and its cell's place.
    for (const [page, cell] of message.addresses || []) call('find_address', page, cell);
    const found = typeof message.found === 'number';
    const view = reply('find_accept', message.generation, found, found ? message.found : 0,
                       message.count || 0, message.total ?? -1);
    if (view.cells) render(view);
    else showFind(view);
  }

  // The find's part of a reply: the marked cells (a tint and an outline, and
  // what screen readers hear of them, from the engine), the panel's line and list, the address.
  function showFind(view) {
    showLink(view.link);
    const find = view.find;
    find.marks.forEach((marked, i) => {
      const td = cells[i];
      td.classList.toggle('match', marked);
      if (marked && find.spoken[i]) td.setAttribute('aria-label', find.spoken[i]);
      else td.removeAttribute('aria-label');
    });
    findLine.textContent = find.line;
    // While a search runs its line may say nothing yet: screen readers wait.
    findPanel.setAttribute('aria-busy', String(find.busy));
    findFound.hidden = find.count === null;
    if (find.addresses.join(' ') !== listed) {
      listed = find.addresses.join(' ');
      findList.replaceChildren(...find.addresses.map((address) => new Option(address)));
    }
    // A new question, Esc or 消去 makes the running search stale.
    if (find.stop) endSearch();
    if (find.job) search(find.job);
  }

  // An item of the 完全一致 list: its page, and its cell selected in the
  // grid, ready to keep.
  function openFound() {
    if (findList.selectedIndex < 0) return;
    const view = reply('find_open', findList.selectedIndex);
    render(view);
    if (view.select !== undefined) {
      select({ column: view.select % gridColumns, row: Math.floor(view.select / gridColumns) },
             false);
    }
  }

  // The find's keys, anywhere on the page, as the engine reads them: Ctrl+F
  // (the grid's menu runs it too), and in the panel Enter, F3 and Esc; on
  // the page F3 once a question is asked, and Esc while a search runs. A
  // focused button takes Enter itself, the list shows its address.
  const FIND_KEYS = ['Enter', 'F3', 'Escape'];
  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented || !form) return;
    const ctrl = event.ctrlKey || event.metaKey;
    if (!FIND_KEYS.includes(event.key) && !(ctrl && event.key.length === 1)) return;
    const inPanel = !findPanel.hidden && findPanel.contains(event.target);
    const focus = event.target.tagName === 'BUTTON' ? 'button'
      : event.target === findList ? 'list' : '';
    const command = text('find_key', inPanel ? 'panel' : 'page', event.key, ctrl,
                         event.shiftKey, event.altKey, findKind(), focus);
    if (command === 'press') return;
    const commands = {
      openAddress: openFound,
      open: openFind,
      next: () => ask(true),
      previous: () => ask(false),
      stop: stopSearch,
      close: closeFind,
    };
    if (!commands[command]) return;
    event.preventDefault();
    commands[command]();
  });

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

  // --- Start ---

  pageBox.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      run('ShowTypedPage');
    }
  });
  window.addEventListener('hashchange', openLink);

  createLudrinEngine().then((module) => {
    engine = module;
    language = reply('language', location.hash, readStoreKey(LANGUAGE_KEY) || '',
                     (navigator.languages || [navigator.language]).join(','));
    document.documentElement.lang = language.lang;
    // The home screen's name in the page's language.
    document.querySelector('link[rel=manifest]').href = language.manifest;
    form = reply('form');
    gridColumns = form.grid.columns;
    gridRows = form.grid.rows;
    radios = form.genderRadios.map(byRole);
    for (const radio of radios) {
      radio.addEventListener('change', () => { if (radio.checked) run('ChangeGender'); });
    }
    applyForm();
    buildLanguageSwitch();
    buildGrid();
    buildReadings();
    buildMenu();
    buildShortlist();
    buildFind();
    const shown = store('shortlist_sync');
    openLink();
    if (document.activeElement !== pageBox) pageBox.focus();
    // Ready once the shortlist is shown as storage holds it.
    shown.then(() => {
      document.documentElement.dataset.ready = 'true';
      performance.mark('ludrin-ready');
      keepForOffline();
    });
  });
})();
