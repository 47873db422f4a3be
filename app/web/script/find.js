// SPDX-License-Identifier: MIT
// The page's script: the find panel and its worker.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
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

  // "名前(&N):" on a label or button, its key as an access key. The page is
  // one window where the program has several: a key another control holds
  // already stays with it (名前 loses N to the Latin-letters box, and needs
  // none: Ctrl+F puts the focus there).
  function labelWithKey(element, text, target) {
    const { label, key } = accessKey(text);
    element.textContent = label;
    const held = document.querySelector(`[accesskey="${key.toLowerCase()}"]`);
    if (key && !held) (target || element).accessKey = key.toLowerCase();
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

  // The worker's word: how far it has come, or its answer as its engine
  // wrote it, which the engine drops when it answers an older question.
  function answered(message) {
    if (message.answer === undefined) {
      showFind(reply('find_progress', message.generation, message.searched));
      return;
    }
    searching = false;
    const view = reply('find_accept', message.answer);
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
      if (marked && find.spoken[i]) td.ariaLabel = find.spoken[i];
      else td.removeAttribute('aria-label');
    });
    findLine.textContent = find.line;
    // While a search runs its line may say nothing yet: screen readers wait.
    findPanel.ariaBusy = find.busy;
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

