#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the Windows executables as files: 32-bit, subsystem, only Windows'
own DLLs imported, and ludrin2.exe's icon, version record and manifest.

Usage: pe_check.py [--machine i386|amd64] ludrin2.exe ludrin2-names.exe
"""
import argparse
import sys
import xml.etree.ElementTree as ET

import pefile

MACHINES = {"i386": 0x14C, "amd64": 0x8664}
GUI, CONSOLE = 2, 3
JAPANESE = 0x0411
CP932 = 932
# DLLs every Windows has; the C runtime msvcrt.dll is one of them.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
               "msvcrt.dll", "advapi32.dll", "shell32.dll", "ole32.dll", "ntdll.dll",
               "oleacc.dll", "oleaut32.dll"}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ASM = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail and not ok else ""))
    if not ok:
        failures.append(what)


def resources(pe):
    """(type, id, language) -> bytes for every resource."""
    out = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return out
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for n in t.directory.entries:
            for lang in n.directory.entries:
                d = lang.data.struct
                out[(t.id, n.id, lang.id)] = pe.get_data(d.OffsetToData, d.Size)
    return out


def check_common(pe, name, machine, subsystem):
    check(f"{name} machine", pe.FILE_HEADER.Machine == MACHINES[machine],
          hex(pe.FILE_HEADER.Machine))
    check(f"{name} subsystem", pe.OPTIONAL_HEADER.Subsystem == subsystem,
          pe.OPTIONAL_HEADER.Subsystem)
    dlls = {i.dll.decode().lower() for i in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    check(f"{name} imports only system DLLs", dlls <= SYSTEM_DLLS, sorted(dlls - SYSTEM_DLLS))


# Per-monitor functions of Windows 10 that the window looks up when it runs:
# imported by name, the program would not start on older Windows.
LATE_FUNCTIONS = {b"GetDpiForWindow", b"GetDpiForSystem", b"AdjustWindowRectExForDpi",
                  b"GetSystemMetricsForDpi", b"SystemParametersInfoForDpi",
                  b"SetThreadDpiAwarenessContext", b"SetProcessDpiAwarenessContext"}


def check_late_imports(pe, name):
    names = {i.name for d in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) for i in d.imports}
    check(f"{name} imports no per-monitor function of Windows 10", not names & LATE_FUNCTIONS,
          sorted(n.decode() for n in names & LATE_FUNCTIONS))


def check_resources(pe):
    res = resources(pe)
    check("resources are all Japanese", res and all(k[2] == JAPANESE for k in res),
          sorted({hex(k[2]) for k in res}))

    groups = [v for k, v in res.items() if k[0] == RT_GROUP_ICON]
    check("one icon group", len(groups) == 1, len(groups))
    # The window class loads it by this number (LUDRIN_IDI_APP).
    check("icon group number 1", [k[1] for k in res if k[0] == RT_GROUP_ICON] == [1])
    if groups:
        g = groups[0]
        count = int.from_bytes(g[4:6], "little")
        entry = g[6:20]
        width, height, colours = entry[0] or 256, entry[1] or 256, entry[2]
        bits = int.from_bytes(entry[6:8], "little")
        check("icon is one 32x32 image in 256 colours",
              count == 1 and (width, height) == (32, 32) and (colours == 0 and bits == 8),
              f"count {count}, {width}x{height}, colours {colours}, {bits} bits")

    fixed = pe.VS_FIXEDFILEINFO[0] if hasattr(pe, "VS_FIXEDFILEINFO") else None
    check("fixed file version 2.0.0.0",
          fixed is not None and (fixed.FileVersionMS, fixed.FileVersionLS) == (0x20000, 0))
    check("fixed product version 2.0.0.0",
          fixed is not None and (fixed.ProductVersionMS, fixed.ProductVersionLS) == (0x20000, 0))
    strings, translations = {}, []
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings[table.LangID.decode().lower()] = {
                    k.decode(): v.decode() for k, v in table.entries.items()}
        elif info.Key == b"VarFileInfo":
            for var in info.Var:
                translations.append(var.entry.get(b"Translation"))
    check("version strings for Japanese, code page 932", list(strings) == ["041103a4"],
          list(strings))
    table = strings.get("041103a4", {})
    for key, value in (("ProductName", "ルドリン２"), ("FileVersion", "2.0.0.0"),
                       ("ProductVersion", "2.0.0.0"), ("OriginalFilename", "ludrin2.exe")):
        check(f"version {key} {value!r}", table.get(key) == value, table.get(key))
    for key in ("CompanyName", "FileDescription", "LegalCopyright"):
        check(f"version {key} present", bool(table.get(key)))
    check("translation 0x0411 / 932", translations == ["0x0411 0x03a4"], translations)

    manifests = [v for k, v in res.items() if k[0] == RT_MANIFEST]
    check("one manifest", len(manifests) == 1, len(manifests))
    if manifests:
        root = ET.fromstring(manifests[0])
        cc = [a for a in root.iter(ASM + "assemblyIdentity")
              if a.get("name") == "Microsoft.Windows.Common-Controls"]
        check("manifest asks for common controls 6.0.0.0",
              len(cc) == 1 and cc[0].get("version") == "6.0.0.0"
              and cc[0].get("publicKeyToken") == "6595b64144ccf1df")
        # Per-monitor awareness: v2 first, v1 where v2 is unknown, and the
        # older element for Windows before 10.
        aware = [e.text.strip().lower() for e in root.iter(WS2005 + "dpiAware")]
        check("manifest dpiAware true/pm", aware == ["true/pm"], aware)
        awareness = [[t.strip().lower() for t in e.text.split(",")]
                     for e in root.iter(WS2016 + "dpiAwareness")]
        check("manifest dpiAwareness PerMonitorV2, PerMonitor",
              awareness == [["permonitorv2", "permonitor"]], awareness)
        settings = [s for a in root.iter(ASM3 + "application")
                    for s in a.iter(ASM3 + "windowsSettings")]
        check("manifest DPI settings inside application/windowsSettings",
              len(settings) == 1 and all(
                  any(c.tag == tag for c in settings[0])
                  for tag in (WS2005 + "dpiAware", WS2016 + "dpiAwareness")))
        levels = [e for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
        check("manifest runs asInvoker without UI access",
              len(levels) == 1 and levels[0].get("level") == "asInvoker"
              and levels[0].get("uiAccess") == "false")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", choices=MACHINES, default="i386")
    parser.add_argument("window_exe")
    parser.add_argument("pager_exe")
    args = parser.parse_args()

    window = pefile.PE(args.window_exe)
    check_common(window, "ludrin2.exe", args.machine, GUI)
    check_late_imports(window, "ludrin2.exe")
    check_resources(window)
    pager = pefile.PE(args.pager_exe)
    check_common(pager, "ludrin2-names.exe", args.machine, CONSOLE)

    print(f"PE check: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
