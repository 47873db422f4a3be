// SPDX-License-Identifier: MIT
// The page's script: the start: the engine loaded, the form built, the first page.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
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
    buildCommands();
    buildShortlist();
    buildFind();
    const shown = store('shortlist_sync');
    openLink();
    if (document.activeElement !== pageBox) pageBox.focus();
    // Ready once the shortlist is shown as storage holds it.
    shown.then(() => {
      // The home screen's manifest, in the page's language, linked once the
      // names are shown: on a slow line its download takes nothing from theirs.
      const manifest = document.createElement('link');
      manifest.rel = 'manifest';
      manifest.href = language.manifest;
      document.head.append(manifest);
      document.documentElement.dataset.ready = 'true';
      performance.mark('ludrin-ready');
      keepForOffline();
    });
  });
})();
