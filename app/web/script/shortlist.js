// SPDX-License-Identifier: MIT
// The page's script: the shortlist, kept in local storage.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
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
      tr.ariaSelected = index === selectedRow;
      for (const text of [entry.name, entry.reading, entry.gender, entry.address]) {
        tr.insertCell().textContent = text;
      }
      // The note and the used mark, each stored as soon as it changes.
      const field = (type, column, call, value) => {
        const input = document.createElement('input');
        input.type = type;
        input.ariaLabel = `${form.shortlist.columns[column]} ${entry.name}`;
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
    [...shortlistBody.rows].forEach((tr, i) => { tr.ariaSelected = i === index; });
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
      link.download = form.shortlist.formats[index].file;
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

