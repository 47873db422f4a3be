// SPDX-License-Identifier: MIT
// The page's script: the language switch.
// One part of the page's one scope, put together with the others at build
// time in the order app/web.cmake gives.
  // The language switch: a choice is kept in local storage for every later
  // visit and shows the page again in it. Where storage is refused, the
  // link keeps the choice instead.
  function buildLanguageSwitch() {
    const choice = document.getElementById('language');
    choice.ariaLabel = form.page.language;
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

