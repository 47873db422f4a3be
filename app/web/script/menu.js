// SPDX-License-Identifier: MIT
// The page's script: the grid's context menu and its keys.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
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

