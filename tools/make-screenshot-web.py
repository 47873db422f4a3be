#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Retakes the web page's pictures in headless Chromium, served from
# 127.0.0.1: page 12 of female names at a desktop width with a few names in
# the shortlist (docs/screenshot-web-desktop.png), and at a phone's width in
# dark mode (docs/screenshot-web-phone.png). With --find, instead, the find
# panel open under the grid with 前方一致 サ asked and its matches marked, at
# a desktop width, light and dark (docs/screenshot-web-find.png and
# docs/screenshot-web-find-dark.png). With --romaji, the same page as the
# desktop picture in Latin letters, its checkbox ticked
# (docs/screenshot-web-romaji.png).
# With --bar, a phone's width with the command bar at the bottom and its
# menu (⋯) open for a selected name, light and dark
# (docs/screenshot-web-bar.png and docs/screenshot-web-bar-dark.png).
# With --english, the same pictures of the page in English, as
# docs/screenshot-web-en-*.png (the browser prefers English).
#   tools/make-screenshot-web.py [--english] [--find | --romaji | --bar] [SITE_FOLDER]
#                                                               (default build/web/site)
import pathlib
import sys

from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from headless_chromium import chromium, open_fresh, serve  # beside this script

root = pathlib.Path(__file__).resolve().parents[1]

args = sys.argv[1:]
find = "--find" in args
romaji = "--romaji" in args
bar = "--bar" in args
english = "--english" in args
args = [a for a in args if a not in ("--find", "--romaji", "--bar", "--english")]
site = args[0] if args else str(root / "build/web/site")
server, base = serve(site)
lang = "en" if english else "ja"
driver = chromium("--hide-scrollbars", "--window-size=800,900", f"--lang={lang}",
                  f"--accept-lang={lang}")


def picture(name):
    """docs/screenshot-web-NAME.png, in English docs/screenshot-web-en-NAME.png."""
    return str(root / "docs" / f"screenshot-web-{'en-' if english else ''}{name}.png")


def show(fragment):
    open_fresh(driver, base + fragment)


def find_pictures():
    """Female page 108, サ asked with Enter: the grid moves to page 109, whose
    three names starting with サ are marked."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 760, "height": 648, "deviceScaleFactor": 1, "mobile": False})
    for scheme, name in (("light", picture("find")), ("dark", picture("find-dark"))):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        show("#female/108")
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("f").key_up(Keys.CONTROL).perform()
        driver.find_element(By.ID, "find-text").send_keys("sa" if english else "サ", Keys.ENTER)
        WebDriverWait(driver, 10).until(
            lambda d: d.find_element(By.ID, "find-line").text.endswith(
                "matches" if english else "件一致"))
        driver.save_screenshot(name)


def romaji_picture():
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 760, "height": 420, "deviceScaleFactor": 1, "mobile": False})
    show("#female/12")
    driver.execute_script("localStorage.clear()")
    show("#female/12")
    driver.find_element(By.ID, "readings-shown").click()
    ActionChains(driver).move_to_element(driver.find_elements(By.CSS_SELECTOR, "#names td")[9]).perform()
    driver.save_screenshot(picture("romaji"))
    driver.execute_script("localStorage.clear()")


def bar_pictures():
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    for scheme, name in (("light", picture("bar")), ("dark", picture("bar-dark"))):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        show("#female/12")
        driver.find_elements(By.CSS_SELECTOR, "#names td")[21].click()
        driver.find_element(By.CSS_SELECTOR, "#commands [data-command=menu]").click()
        driver.save_screenshot(name)


try:
    if bar:
        bar_pictures()
        sys.exit(0)
    if find:
        find_pictures()
        sys.exit(0)
    if romaji:
        romaji_picture()
        sys.exit(0)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 760, "height": 720, "deviceScaleFactor": 1, "mobile": False})
    show("#female/12")
    driver.execute_script("localStorage.clear()")
    show("#female/12")
    cells = driver.find_elements(By.CSS_SELECTOR, "#names td")
    ActionChains(driver).click_and_hold(cells[1]).move_to_element(cells[6]).release().perform()
    ActionChains(driver).key_down(Keys.CONTROL).send_keys("k", "l").key_up(Keys.CONTROL).perform()
    note = driver.find_element(By.CSS_SELECTOR, "#shortlist-table input[type=text]")
    note.send_keys("the hero's sister" if english else "主人公の妹", Keys.TAB)
    # The list is drawn again once the note is stored: the box found afresh.
    WebDriverWait(driver, 10, ignored_exceptions=[StaleElementReferenceException]).until(
        lambda d: d.find_element(By.CSS_SELECTOR, "#shortlist-table input[type=checkbox]").click()
        or True)
    cells[1].click()
    ActionChains(driver).move_to_element(cells[9]).perform()
    driver.save_screenshot(picture("desktop"))
    driver.execute_script("localStorage.clear()")

    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    show("#none/2024")
    # Above the command bar first, as a thumb scrolls it.
    up = driver.find_element(By.CSS_SELECTOR, '[data-role="NextPageButton"]')
    driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", up)
    up.click()
    driver.execute_script("scrollTo(0, 0)")
    driver.save_screenshot(picture("phone"))
finally:
    driver.quit()
    server.terminate()
