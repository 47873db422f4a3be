# SPDX-License-Identifier: MIT
"""The web page served from 127.0.0.1 and Debian's Chromium driven headless,
for the page's tests, its benchmark and its pictures."""
import pathlib
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[1]

# As root, in a small container, with no network: no sandbox, no /dev/shm,
# none of Chromium's own connections.
FLAGS = ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
         "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync")


def serve(site):
    """Serves SITE with scripts/serve-web.py on a free port; returns the
    server's process and the page's address."""
    server = subprocess.Popen([sys.executable, str(ROOT / "scripts/serve-web.py"), "--port", "0",
                               "--quiet", str(site)], stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def chromium(*flags, capabilities=None):
    """Headless Chromium with FLAGS and FLAGS of the caller's own."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS + flags:
        options.add_argument(flag)
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def open_fresh(driver, url):
    """Opens URL as a link pasted into a new tab, and waits for the page's
    engine to be ready."""
    driver.get("about:blank")
    driver.get(url)
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready"))
