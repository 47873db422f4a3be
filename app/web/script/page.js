// SPDX-License-Identifier: MIT
// The page's script: the page and its grid (the form's texts, the commands,
// the names in Latin letters, selecting and copying cells).
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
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
    document.querySelector('meta[name=description]').content = form.page.description;
    document.getElementById('caption').textContent = form.caption;
    document.getElementById('shortlist-close').ariaLabel = form.page.close;
    exportFormat.ariaLabel = form.page.format;
    document.querySelector('.import span').textContent = form.page.import;
  }

  function buildGrid() {
    const body = grid.tBodies[0];
    grid.ariaRowCount = gridRows;
    grid.ariaColCount = gridColumns;
    for (let row = 0; row < gridRows; ++row) {
      const tr = body.insertRow();
      tr.role = 'row';
      for (let column = 0; column < gridColumns; ++column) {
        const td = tr.insertCell();
        td.role = 'gridcell';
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
    if (item) item.ariaChecked = view.readingsShown;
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
      td.ariaSelected = selected;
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

