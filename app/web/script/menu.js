// SPDX-License-Identifier: MIT
// The page's script: the grid's context menu and its keys, the command bar
// and the help.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
  // --- The grid's context menu ---

  function buildMenu() {
    for (const a of form.gridActions) {
      const item = document.createElement('button');
      const { label, key } = accessKey(a.text);
      item.type = 'button';
      item.role = a.checkable ? 'menuitemcheckbox' : 'menuitem';
      if (a.checkable) item.ariaChecked = readingsBox.checked;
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

  // At X, Y, or with its bottom there when ABOVE (from the command bar).
  function openMenu(x, y, above) {
    for (const item of menu.children) item.disabled = !call('can_run', item.dataset.action);
    menu.hidden = false;
    menuButton.ariaExpanded = true;
    const box = menu.getBoundingClientRect();
    if (above) y -= box.height;
    menu.style.left = `${Math.max(0, Math.min(x, innerWidth - box.width))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, innerHeight - box.height))}px`;
    const first = [...menu.children].find((item) => !item.disabled);
    if (first) first.focus();
  }

  function closeMenu(refocus) {
    if (menu.hidden) return;
    menu.hidden = true;
    menuButton.ariaExpanded = false;
    if (refocus) cellAt(current).focus();
  }

  // A cell's menu, for that cell: one outside the selection is selected
  // first, as a right click does in the windows.
  function menuAt(td, x, y) {
    const at = { column: Number(td.dataset.column), row: Number(td.dataset.row) };
    const s = selection();
    if (at.column < s.left || at.column > s.right || at.row < s.top || at.row > s.bottom) {
      select(at, false);
    }
    openMenu(x, y);
  }

  // A long press on a cell opens its menu. Phones' browsers do not all say
  // so (Safari fires no contextmenu, others one without the cell's button),
  // so the press is read from the pointer: held still on one cell.
  const LONG_PRESS_MS = 500;
  const PRESS_SLOP = 10;  // CSS pixels a finger may drift and still press
  let press = null;  // { td, x, y, timer, done }

  function endPress() {
    if (press) clearTimeout(press.timer);
    press = null;
  }

  function pressed() {
    const box = press.td.getBoundingClientRect();
    press.done = true;
    menuAt(press.td, box.left + 8, box.bottom);
  }

  grid.addEventListener('pointerdown', (event) => {
    const td = event.target.closest('td');
    endPress();
    if (td && event.pointerType === 'touch') {
      press = { td, x: event.clientX, y: event.clientY, timer: setTimeout(pressed, LONG_PRESS_MS) };
    }
  });
  grid.addEventListener('pointermove', (event) => {
    if (press && !press.done &&
        Math.hypot(event.clientX - press.x, event.clientY - press.y) > PRESS_SLOP) endPress();
  });
  grid.addEventListener('pointercancel', endPress);
  // The press's end makes no click or mouse press that would close its menu.
  grid.addEventListener('touchend', (event) => {
    if (press && press.done) event.preventDefault();
    endPress();
  });

  grid.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    const td = event.target.closest('td');
    if (press && td) {
      // The browser's own long press, sooner than ours: the same menu.
      clearTimeout(press.timer);
      if (!press.done) pressed();
    } else if (td && event.button === 2) {
      menuAt(td, event.clientX, event.clientY);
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


  // --- The command bar and the help ---

  const commands = document.getElementById('commands');
  const menuButton = commands.querySelector('[data-command=menu]');
  const help = document.getElementById('help');

  // The bar's texts are the panels' own titles; the help lists each action
  // and key as the menu has them, and the find panel's keys as the engine
  // reads them (ludrin_find_key).
  let menuOpenAtPress = false;
  menuButton.addEventListener('pointerdown', () => { menuOpenAtPress = !menu.hidden; });

  function buildCommands() {
    const [find, kept, , helpButton] = commands.children;
    find.textContent = form.find.title;
    kept.textContent = form.shortlist.title;
    menuButton.ariaLabel = form.page.menu;
    helpButton.textContent = help.firstChild.textContent = form.page.help;
    help.lastChild.textContent = form.gridActions.map((a) => [a.text, a.keyText]).concat([
      [form.find.next, 'Enter, F3'], [form.find.previous, 'Shift+Enter, Shift+F3'],
      [form.find.close, 'Esc'], [form.page.menu, 'Shift+F10'],
    ]).map(([what, keys]) => `${accessKey(what).label}: ${keys}`).join('\n');
    commands.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      const command = button && button.dataset.command;
      if (command === 'menu') {
        // A press on ⋯ with its menu open closed the menu as it went down:
        // the button then only takes it away.
        if (menuOpenAtPress) {
          menuOpenAtPress = false;
          return;
        }
        const box = button.getBoundingClientRect();
        openMenu(box.left, box.top, true);
      } else if (command === 'help') {
        help.hidden = !help.hidden;
        button.ariaExpanded = !help.hidden;
        if (!help.hidden) help.scrollIntoView({ block: 'nearest' });
      } else if (command) {
        runAction(command);
      }
    });
  }
