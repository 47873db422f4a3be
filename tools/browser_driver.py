# SPDX-License-Identifier: MIT
"""One small interface to drive the web page in Chromium, Firefox and WebKit,
so that one set of cases runs in all three engines.

    from browser_driver import launch, serve, Unsupported

    server, base = serve("build/web/site")
    browser = launch("firefox")            # "chromium", "firefox" or "webkit"
    try:
        browser.open(base + "#female/12")  # a fresh load; waits for the engine
        browser.click("[data-role=NextPageButton]")
        browser.click("#names td", 5)      # elements are a CSS selector and an index
        browser.press("Control+k", "Control+l", "Shift+ArrowRight", "Tab")
        browser.fill("#page-box", "12")    # clears, then types as a user would
        browser.type("主人公")              # into whatever has the focus
        names = browser.js("return [...document.querySelectorAll('#names td')]"
                           ".map(td => td.textContent)")
        browser.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())")
    finally:
        browser.quit()
        server.terminate()

Scripts are function bodies: `arguments` holds the arguments given, and for
js_async the last one is the callback to call with the result. Values go
through JSON, so pass and return plain data, never elements.

Key names are the DOM's `KeyboardEvent.key` names: "Enter", "Tab", "Escape",
"Backspace", "ArrowLeft" ... "F10", " " or one character; a chord joins
Control, Shift, Alt or Meta to it with "+": "Shift+F10".

Also: text(), title(), context_click(), drag(), upload(), tap(), long_press();
tab(), tabs(),
new_tab(), new_window(), switch_to(), close_tab(), focus(); console_errors(),
dialogs(), screenshot(); viewport() for a phone's width; `downloads`, the
folder a download lands in (None where the driver cannot choose one);
launch(engine, dark=True) for dark mode. The page's cases are written on
tests/web/page_case.py's PageCase: every tests/web/*_cases.py runs in each
engine (scripts/test-web.sh).

Something an engine cannot do through its driver raises Unsupported, a
unittest.SkipTest: in a case it skips that case for that engine with the
reason, never passes it silently.

Each engine is started on the machine's own Debian browser: Chromium
through chromedriver, Firefox through puppeteer-core over WebDriver BiDi
(tests/web/firefox_bridge.mjs, installed by `npm ci` in tests/web), WebKit
through WebKitWebDriver and its MiniBrowser on the session's X display, or
on an Xvfb of its own when there is none.
"""
import atexit
import base64
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from headless_chromium import serve  # noqa: F401  (part of this interface)

ROOT = pathlib.Path(__file__).resolve().parents[1]
ENGINES = ("chromium", "firefox", "webkit")
BRIDGE = ROOT / "tests/web/firefox_bridge.mjs"
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class Unsupported(unittest.SkipTest):
    """What this engine's driver cannot do; skips the case that needs it."""


# How long anything that must come is waited for: only a guard against a hang,
# far longer than any machine takes (a loaded two-core machine, an emulated
# engine), so that no verdict depends on its speed.
PATIENCE = 120


class Timeout(AssertionError):
    pass


def missing(engine):
    """Why ENGINE cannot start on this machine, or None when it can."""
    need = {"chromium": ["/usr/bin/chromium", "/usr/bin/chromedriver"],
            "firefox": [FIREFOX, BRIDGE.parent / "node_modules/puppeteer-core"],
            "webkit": [WEBKIT_DRIVER, MINIBROWSER]}[engine]
    for path in need:
        if not pathlib.Path(path).exists():
            return f"{path} is missing"
    if engine == "firefox" and not shutil.which("node"):
        return "node is missing"
    if engine == "webkit" and not os.environ.get("DISPLAY") and not shutil.which("Xvfb"):
        return "no X display and no Xvfb to make one"
    try:
        __import__("selenium")
    except ImportError:
        if engine != "firefox":
            return "Python's selenium is missing"
    return None


def launch(engine, *, dark=False, downloads=None, lang="ja"):
    """ENGINE started with a fresh profile, a 1024x768 window, the page's
    language, in dark mode when DARK, saving downloads into the folder
    DOWNLOADS where the engine's driver allows it."""
    if engine == "chromium":
        return ChromiumBrowser(dark=dark, downloads=downloads, lang=lang)
    if engine == "firefox":
        return FirefoxBrowser(dark=dark, downloads=downloads, lang=lang)
    if engine == "webkit":
        return WebKitBrowser(dark=dark, downloads=downloads, lang=lang)
    raise ValueError(f"no engine {engine!r}; one of {', '.join(ENGINES)}")


class Browser:
    """What every engine's driver offers. Elements are a CSS selector and
    the index of the match."""

    engine = None
    downloads = None  # the folder downloads land in, or None

    # --- pages and scripts ---
    def open(self, url, timeout=PATIENCE):
        """Opens URL as a link pasted into the tab, and waits for the page's
        engine to be ready."""
        self.navigate("about:blank")
        self.navigate(url)
        self.wait(lambda: self.js("return document.documentElement.dataset.ready"), timeout,
                  f"{url} never got ready")

    def navigate(self, url):
        raise NotImplementedError

    def js(self, script, *args):
        raise NotImplementedError

    def js_async(self, script, *args):
        raise NotImplementedError

    def wait(self, check, timeout=PATIENCE, message="timed out", poll=0.05):
        """Calls CHECK until it gives a true value, and gives that value."""
        end = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() > end:
                raise Timeout(message)
            time.sleep(poll)

    def title(self):
        return self.js("return document.title")

    # --- the user's hands ---
    def click(self, selector, index=0):
        raise NotImplementedError

    def context_click(self, selector, index=0):
        raise NotImplementedError

    def tap(self, selector, index=0):
        """A finger's tap on the element's middle, as touch events."""
        raise Unsupported(f"{self.engine}: the driver sends no touch events")

    def long_press(self, selector, index, until):
        """A finger held on the element's middle until UNTIL() is true, then
        lifted: a press as long as the page needs, however slow the machine."""
        raise Unsupported(f"{self.engine}: the driver sends no touch events")

    def drag(self, selector, index, to_selector, to_index):
        """Presses the mouse on one element, moves to another, releases."""
        raise NotImplementedError

    def press(self, *keys):
        """Presses each key or chord in turn, on what has the focus."""
        raise NotImplementedError

    def type(self, text):
        """Types TEXT, character by character, into what has the focus."""
        raise NotImplementedError

    def fill(self, selector, text, index=0):
        """Empties a text box and types TEXT into it."""
        raise NotImplementedError

    def upload(self, selector, path, index=0):
        """Chooses the file PATH in a file input."""
        raise NotImplementedError

    def text(self, selector, index=0):
        """An element's text as shown."""
        return self.js("return document.querySelectorAll(arguments[0])[arguments[1]].innerText",
                       selector, index)

    # --- tabs ---
    def tab(self):
        """The current tab's handle."""
        raise NotImplementedError

    def tabs(self):
        """Every open tab's and window's handle."""
        raise NotImplementedError

    def new_tab(self):
        """Opens a new tab, switches to it and gives its handle."""
        raise NotImplementedError

    def new_window(self):
        """Opens a new window beside this one, switches to it and gives its
        handle: unlike a tab in the background, it runs its timers at full
        speed."""
        raise NotImplementedError

    def switch_to(self, handle):
        raise NotImplementedError

    def focus(self):
        """Gives the current tab the focus back, as a user's click on its
        window would (another browser started meanwhile may have taken it)."""
        raise NotImplementedError

    def close_tab(self):
        """Closes the current tab; switch to another one next."""
        raise NotImplementedError

    # --- what the browser saw ---
    def console_errors(self):
        """The page's errors (console errors and uncaught exceptions) since
        the last call."""
        raise NotImplementedError

    def dialogs(self):
        """The messages of alerts, confirms and prompts since the last call;
        each was dismissed."""
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    # --- the browser's settings ---
    def viewport(self, width, height, mobile=False):
        """Makes the page's viewport WIDTH x HEIGHT CSS pixels, as a phone's
        when MOBILE; gives the page's innerWidth. viewport(None, None)
        restores the window."""
        raise NotImplementedError

    def set_cache(self, enabled):
        """The HTTP cache on or off."""
        raise Unsupported(f"{self.engine}: the driver cannot turn the HTTP cache off")

    def before_each_document(self, source):
        """Runs SOURCE in every new document before the page's own scripts;
        gives a mark for forget_script."""
        raise Unsupported(f"{self.engine}: the driver cannot run a script before the page's own")

    def forget_script(self, mark):
        raise NotImplementedError

    def cdp(self, method, params=None):
        """A Chrome DevTools Protocol command: Chromium only."""
        raise Unsupported(f"{self.engine}: {method} is a Chromium DevTools command")

    def quit(self):
        raise NotImplementedError


# --- Selenium: Chromium and WebKit ---

_SELENIUM_KEYS = {
    "Enter": "ENTER", "Tab": "TAB", "Escape": "ESCAPE", "Backspace": "BACKSPACE",
    "Delete": "DELETE", "ArrowLeft": "ARROW_LEFT", "ArrowRight": "ARROW_RIGHT",
    "ArrowUp": "ARROW_UP", "ArrowDown": "ARROW_DOWN", "Home": "HOME", "End": "END",
    "PageUp": "PAGE_UP", "PageDown": "PAGE_DOWN", "Control": "CONTROL", "Shift": "SHIFT",
    "Alt": "ALT", "Meta": "META", **{f"F{n}": f"F{n}" for n in range(1, 13)},
}


def _selenium_key(name):
    from selenium.webdriver.common.keys import Keys
    if len(name) == 1:
        return name
    if name not in _SELENIUM_KEYS:
        raise ValueError(f"no key {name!r}")
    return getattr(Keys, _SELENIUM_KEYS[name])


def _chord(chord):
    """'Control+Shift+k' as its modifiers and its key."""
    if chord == "+" or len(chord) == 1:
        return [], chord
    *mods, key = chord.split("+")
    return mods, key


class SeleniumBrowser(Browser):
    driver = None

    def _element(self, selector, index):
        from selenium.webdriver.common.by import By
        found = self.driver.find_elements(By.CSS_SELECTOR, selector)
        if len(found) <= index:
            raise AssertionError(f"no element {selector!r} [{index}] ({len(found)} found)")
        return found[index]

    def _on(self, selector, index, act):
        """ACT on the element, found again if the page redrew it between
        finding and acting, as the shortlist does after each change."""
        from selenium.common.exceptions import StaleElementReferenceException
        for attempt in range(5):
            try:
                return act(self._element(selector, index))
            except StaleElementReferenceException:
                if attempt == 4:
                    raise
                time.sleep(0.05)

    def _actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver)

    def navigate(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def click(self, selector, index=0):
        self._on(selector, index, lambda e: e.click())

    def context_click(self, selector, index=0):
        # Actions reach only what is in view, and WebKit's do not scroll to it.
        self._on(selector, index, lambda e: (
            self.js("arguments[0].scrollIntoView({ block: 'center' })", e),
            self._actions().context_click(e).perform()))

    def drag(self, selector, index, to_selector, to_index):
        self._actions().click_and_hold(self._element(selector, index)).move_to_element(
            self._element(to_selector, to_index)).release().perform()

    def press(self, *keys):
        actions = self._actions()
        for chord in keys:
            mods, key = _chord(chord)
            for mod in mods:
                actions.key_down(_selenium_key(mod))
            actions.send_keys(_selenium_key(key))
            for mod in reversed(mods):
                actions.key_up(_selenium_key(mod))
        actions.perform()

    def type(self, text):
        self._actions().send_keys(text).perform()

    def fill(self, selector, text, index=0):
        self._on(selector, index, lambda e: (e.clear(), e.send_keys(text)))

    def upload(self, selector, path, index=0):
        self._on(selector, index, lambda e: e.send_keys(str(path)))

    def tab(self):
        return self.driver.current_window_handle

    def tabs(self):
        return self.driver.window_handles

    def new_tab(self):
        self.driver.switch_to.new_window("tab")
        return self.driver.current_window_handle

    def new_window(self):
        self.driver.switch_to.new_window("window")
        return self.driver.current_window_handle

    def switch_to(self, handle):
        self.driver.switch_to.window(handle)

    def focus(self):
        self.driver.switch_to.window(self.driver.current_window_handle)

    def close_tab(self):
        self.driver.close()

    def dialogs(self):
        from selenium.common.exceptions import NoAlertPresentException
        seen = []
        while True:
            try:
                alert = self.driver.switch_to.alert
                seen.append(alert.text)
                alert.dismiss()
            except NoAlertPresentException:
                return seen

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))

    def quit(self):
        self.driver.quit()


class ChromiumBrowser(SeleniumBrowser):
    engine = "chromium"

    def __init__(self, dark=False, downloads=None, lang="ja"):
        from headless_chromium import chromium
        # --lang is the browser's own language; --accept-lang is the one
        # pages see in navigator.languages.
        flags = ["--window-size=1024,768", f"--lang={lang}", f"--accept-lang={lang}"]
        if dark:
            flags.append("--force-dark-mode")
        self.driver = chromium(*flags, capabilities={"goog:loggingPrefs": {"browser": "ALL"}})
        self.driver.set_script_timeout(PATIENCE)
        if downloads:
            self.cdp("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
            self.downloads = str(downloads)

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def viewport(self, width, height, mobile=False):
        if width is None:
            self.cdp("Emulation.clearDeviceMetricsOverride")
        else:
            self.cdp("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 2 if mobile else 1,
                      "mobile": mobile})
        return self.js("return innerWidth")

    def set_cache(self, enabled):
        self.cdp("Network.enable")
        self.cdp("Network.setCacheDisabled", {"cacheDisabled": not enabled})

    def before_each_document(self, source):
        return self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def forget_script(self, mark):
        self.cdp("Page.removeScriptToEvaluateOnNewDocument", mark)

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    # A finger, by DevTools' touch events: the page sees touch and pointer
    # events of pointerType "touch", and the browser's own gestures.
    def _touch(self, kind, point=None):
        self.cdp("Input.dispatchTouchEvent",
                 {"type": kind, "touchPoints": [{"x": point[0], "y": point[1]}] if point else []})

    def _middle(self, selector, index):
        return self.js("""const e = document.querySelectorAll(arguments[0])[arguments[1]];
            e.scrollIntoView({ block: 'center' });
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""", selector, index)

    def tap(self, selector, index=0):
        self._touch("touchStart", self._middle(selector, index))
        self._touch("touchEnd")

    def long_press(self, selector, index, until):
        self._touch("touchStart", self._middle(selector, index))
        try:
            self.wait(until, message=f"a long press on {selector} [{index}] did nothing")
        finally:
            self._touch("touchEnd")


# WebKitWebDriver has no log of the console: the page's errors are gathered
# by a listener put in each document the driver opens, from that moment on.
_WEBKIT_ERRORS = """
if (!window.__errors) {
  window.__errors = [];
  addEventListener('error', (e) => window.__errors.push(String(e.message || e)));
  addEventListener('unhandledrejection', (e) => window.__errors.push('unhandled: ' + e.reason));
  const real = console.error;
  console.error = (...a) => { window.__errors.push(a.join(' ')); real.apply(console, a); };
}"""


_xvfb = None


def _display():
    """An X display for MiniBrowser: the session's, or else an Xvfb of this
    process's own on a free number, ended when the process ends."""
    global _xvfb
    if os.environ.get("DISPLAY"):
        return
    read, write = os.pipe()
    _xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp"], pass_fds=(write,),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError(f"Xvfb did not start (exit {_xvfb.wait()})")
    os.environ["DISPLAY"] = f":{number}"
    atexit.register(_xvfb.terminate)


class WebKitBrowser(SeleniumBrowser):
    engine = "webkit"

    def __init__(self, dark=False, downloads=None, lang="ja"):
        from selenium import webdriver
        _display()
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        if dark:
            options.add_argument("--dark-mode")
        self._lang = lang
        # WebKitGTK gives pages the languages of its locale, which must be
        # one the system has (English is the C locale's; Japanese needs
        # ja_JP.UTF-8 generated, as the Wine stages have it).
        # Keys go in as typed, with no input method the locale would choose.
        saved = {k: os.environ.get(k)
                 for k in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "GTK_IM_MODULE")}
        locale = {"ja": "ja_JP.UTF-8"}.get(lang, "C.UTF-8")
        os.environ.update(LANGUAGE=lang, LANG=locale, LC_ALL=locale,
                          GTK_IM_MODULE="gtk-im-context-simple")
        os.environ.pop("LC_MESSAGES", None)
        try:
            self.driver = webdriver.WebKitGTK(options=options, executable_path=WEBKIT_DRIVER)
            self.driver.set_script_timeout(PATIENCE)
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v
        self.driver.set_window_size(1024, 768)
        self._size = self.driver.get_window_size()

    def navigate(self, url):
        super().navigate(url)
        self._watch()

    def _watch(self):
        try:
            self.js(_WEBKIT_ERRORS)
        except Exception:  # a page still loading; its ready wait comes next
            pass

    def open(self, url, timeout=PATIENCE):
        super().open(url, timeout)
        self._watch()

    def type(self, text):
        # WebKitGTK's automation types a character missing from the X
        # keyboard map as a key with no text, now and then: Japanese goes in
        # as an input method would put it, the rest as keys.
        for run in re.findall(r"[\x00-\x7f]+|[^\x00-\x7f]+", text):
            if run.isascii():
                super().type(run)
            else:
                self.js("document.execCommand('insertText', false, arguments[0])", run)

    def fill(self, selector, text, index=0):
        # Emptied by the driver, then typed as above, so Japanese goes in the
        # same way here as when typed into what has the focus.
        self._on(selector, index, lambda e: e.clear())
        self.js("document.querySelectorAll(arguments[0])[arguments[1]].focus()", selector, index)
        self.type(text)

    def console_errors(self):
        try:
            return self.js("const e = window.__errors || []; window.__errors = []; return e")
        except Exception:
            return []

    def viewport(self, width, height, mobile=False):
        # No emulation here: the window itself is resized, by the
        # difference between its size and its page's.
        if width is None:
            self.driver.set_window_size(self._size["width"], self._size["height"])
        else:
            inner = self.js("return [innerWidth, innerHeight]")
            outer = self.driver.get_window_size()
            self.driver.set_window_size(width + outer["width"] - inner[0],
                                        height + outer["height"] - inner[1])
        return self.js("return innerWidth")


# --- Firefox: puppeteer-core over WebDriver BiDi, through a Node bridge ---

class FirefoxBrowser(Browser):
    """Each call is one JSON line to tests/web/firefox_bridge.mjs and one
    line back."""

    engine = "firefox"

    def __init__(self, dark=False, downloads=None, lang="ja"):
        self._process = subprocess.Popen(
            ["node", str(BRIDGE)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            text=True, encoding="utf-8", cwd=str(BRIDGE.parent))
        self._lock = threading.Lock()
        self._next = 0
        self._profile = tempfile.mkdtemp(prefix="ludrin-firefox-")
        self.downloads = str(downloads) if downloads else None
        self._call("launch", {"executablePath": FIREFOX, "dark": dark, "lang": lang,
                              "downloads": self.downloads, "profile": self._profile})

    def _call(self, op, *args):
        with self._lock:
            self._next += 1
            self._process.stdin.write(json.dumps({"id": self._next, "op": op, "args": args}) + "\n")
            self._process.stdin.flush()
            line = self._process.stdout.readline()
        if not line:
            raise RuntimeError(f"firefox bridge ended (exit {self._process.wait()})")
        reply = json.loads(line)
        if "error" in reply:
            if reply.get("unsupported"):
                raise Unsupported(f"firefox: {reply['error']}")
            raise AssertionError(f"firefox: {op}: {reply['error']}")
        return reply.get("value")

    def navigate(self, url):
        self._call("navigate", url)

    def js(self, script, *args):
        return self._call("js", script, list(args))

    def js_async(self, script, *args):
        return self._call("jsAsync", script, list(args))

    def click(self, selector, index=0):
        self._call("click", selector, index, "left")

    def context_click(self, selector, index=0):
        self._call("click", selector, index, "right")

    def drag(self, selector, index, to_selector, to_index):
        self._call("drag", selector, index, to_selector, to_index)

    def press(self, *keys):
        for chord in keys:
            mods, key = _chord(chord)
            self._call("press", mods, key)

    def type(self, text):
        self._call("type", text)

    def fill(self, selector, text, index=0):
        self._call("fill", selector, index, text)

    def upload(self, selector, path, index=0):
        self._call("upload", selector, index, str(path))

    def tab(self):
        return self._call("tab")

    def tabs(self):
        return self._call("tabs")

    def new_tab(self):
        return self._call("newTab")

    def new_window(self):
        return self._call("newTab", "window")

    def switch_to(self, handle):
        self._call("switchTo", handle)

    def focus(self):
        self._call("switchTo", self.tab())

    def close_tab(self):
        self._call("closeTab")

    def console_errors(self):
        return self._call("consoleErrors")

    def dialogs(self):
        return self._call("dialogs")

    def screenshot(self, path):
        pathlib.Path(path).write_bytes(base64.b64decode(self._call("screenshot")))

    def viewport(self, width, height, mobile=False):
        self._call("viewport", width, height, mobile)
        return self.js("return innerWidth")

    def set_cache(self, enabled):
        self._call("cache", enabled)

    def before_each_document(self, source):
        return self._call("beforeEachDocument", source)

    def forget_script(self, mark):
        self._call("forgetScript", mark)

    def quit(self):
        try:
            self._call("quit")
        finally:
            self._process.stdin.close()
            self._process.wait(timeout=30)
            shutil.rmtree(self._profile, ignore_errors=True)
