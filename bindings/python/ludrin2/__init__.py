# SPDX-License-Identifier: MIT
"""Katakana names for fictional characters, the same for a page in every 2.x.

Page N of a gender gives the same 32 names in every version 2.x;
names_version() would change before a name ever did.

    >>> import ludrin2
    >>> ludrin2.page(12, "male")[:2]
    ['ツラ', 'ピョブェピョチル']
    >>> ludrin2.name(0, "B1")
    'サユモソン'
    >>> ludrin2.reading("サユモソン")
    'Sayumoson'
    >>> ludrin2.where("サユモソン", "male", limit=2)
    [Address(page=0, cell=1), Address(page=11587091, cell=3)]

Genders are the strings "male", "female" and "none"; an address prints as
PAGE:CELL ("12:C4"). Refusals raise ludrin2.Error, with the C library's
status and its words.
"""
from __future__ import annotations

import ctypes
import os
from typing import Iterator, NamedTuple, Optional, Tuple, Union

__all__ = ["Address", "Error", "Finder", "GENDERS", "count", "find", "library_version",
           "name", "names_version", "page", "reading", "where"]

GENDERS = ("male", "female", "none")
CELLS = 32
_PAGE_MIN, _PAGE_MAX = -2 ** 31, 2 ** 31 - 1

# The C library's statuses.
E_GENDER, E_CELL, E_NULL, E_BUFFER, E_UTF8, E_NOT_KATAKANA, E_NOT_KANA, E_PATTERN, \
    E_NOT_FOUND, E_UNKNOWN, E_ADDRESS, E_MEMORY, E_STOPPED, E_INTERNAL = range(-1, -15, -1)


def _load() -> ctypes.CDLL:
    # The library inside the package, or the one LUDRIN2_LIBRARY names.
    path = os.environ.get("LUDRIN2_LIBRARY") or os.path.join(os.path.dirname(__file__),
                                                             "libludrin2.so.2")
    lib = ctypes.CDLL(path)
    i32, u32, u64, size = ctypes.c_int32, ctypes.c_uint32, ctypes.c_uint64, ctypes.c_size_t
    char_p, int_ = ctypes.c_char_p, ctypes.c_int
    lib.ludrin2_version.restype = char_p
    lib.ludrin2_version.argtypes = []
    lib.ludrin2_names_version.restype = int_
    lib.ludrin2_error_text.restype = char_p
    lib.ludrin2_error_text.argtypes = [int_]
    lib.ludrin2_name.argtypes = [int_, i32, int_, ctypes.c_void_p, size]
    lib.ludrin2_page.argtypes = [int_, i32, ctypes.c_void_p, size]
    lib.ludrin2_reading.argtypes = [char_p, ctypes.c_void_p, size]
    lib.ludrin2_parse_address.argtypes = [char_p, ctypes.POINTER(_CAddress)]
    lib.ludrin2_format_address.argtypes = [_CAddress, ctypes.c_void_p, size]
    lib.ludrin2_where.argtypes = [int_, char_p, i32, ctypes.POINTER(_CAddress), size,
                                  ctypes.POINTER(size), ctypes.POINTER(u64)]
    lib.ludrin2_finder_new.argtypes = [int_, ctypes.POINTER(_CPattern), ctypes.POINTER(ctypes.c_void_p)]
    lib.ludrin2_finder_free.argtypes = [ctypes.c_void_p]
    lib.ludrin2_finder_free.restype = None
    lib.ludrin2_finder_first.argtypes = [ctypes.c_void_p, i32, int_, ctypes.POINTER(i32)]
    lib.ludrin2_finder_next.argtypes = [ctypes.c_void_p, i32, int_, ctypes.POINTER(i32)]
    lib.ludrin2_finder_cells.argtypes = [ctypes.c_void_p, i32, ctypes.POINTER(u32)]
    lib.ludrin2_finder_count.argtypes = [ctypes.c_void_p, ctypes.POINTER(u64)]
    return lib


class _CAddress(ctypes.Structure):
    _fields_ = [("page", ctypes.c_int32), ("cell", ctypes.c_int)]


class _CPattern(ctypes.Structure):
    _fields_ = [("starts", ctypes.c_char_p), ("ends", ctypes.c_char_p),
                ("contains", ctypes.c_char_p), ("morae_min", ctypes.c_int),
                ("morae_max", ctypes.c_int)]


_lib = _load()


class Error(ValueError):
    """A refusal of the library: `status` is its LUDRIN2_E_* value, the
    message the status's words."""

    def __init__(self, status: int):
        super().__init__(_lib.ludrin2_error_text(status).decode("utf-8"))
        self.status = status


def _check(status: int) -> int:
    if status < 0:
        raise Error(status)
    return status


def _gender(gender: str) -> int:
    try:
        return GENDERS.index(gender)
    except ValueError:
        raise Error(E_GENDER) from None


def _page_number(page: int) -> int:
    if not _PAGE_MIN <= page <= _PAGE_MAX:
        raise ValueError("a page is -2147483648 to 2147483647, not %d" % page)
    return page


def _text(text: str) -> bytes:
    if not isinstance(text, str):
        raise TypeError("a text is a str, not %s" % type(text).__name__)
    return text.encode("utf-8", "surrogatepass")


class Address(NamedTuple):
    """A name's place: its page and its cell, 0 to 31 in row order. Prints
    as PAGE:CELL, "12:C4"."""
    page: int
    cell: int

    def __str__(self) -> str:
        out = ctypes.create_string_buffer(16)
        n = _check(_lib.ludrin2_format_address(_CAddress(self.page, self.cell), out, 16))
        return out.raw[:n].decode("ascii")

    @classmethod
    def parse(cls, text: str) -> "Address":
        """Reads "12:C4" (and "$C:c4"); raises Error on anything else."""
        c = _CAddress()
        _check(_lib.ludrin2_parse_address(_text(text), ctypes.byref(c)))
        return cls(c.page, c.cell)


def library_version() -> str:
    """The C library's version, "2.x.y"."""
    return _lib.ludrin2_version().decode("ascii")


def names_version() -> int:
    """The names' own version: 2 for as long as page N gives the same names."""
    return _lib.ludrin2_names_version()


def page(page: int, gender: str = "male") -> list[str]:
    """The 32 names of `page` (-2147483648 to 2147483647), row by row."""
    out = ctypes.create_string_buffer(1025)
    n = _check(_lib.ludrin2_page(_gender(gender), _page_number(page), out, 1025))
    return ctypes.string_at(out, n).decode("utf-8").split("\n")[:-1]


def name(page: int, cell: Union[int, str], gender: str = "male") -> str:
    """The name at `cell` of `page`: 0 to 31 in row order, or "A1" to "D8"."""
    if isinstance(cell, str):
        cell = Address.parse("0:" + cell).cell
    out = ctypes.create_string_buffer(32)
    n = _check(_lib.ludrin2_name(_gender(gender), _page_number(page), cell, out, 32))
    return ctypes.string_at(out, n).decode("utf-8")


def reading(name: str) -> str:
    """The Latin reading of a katakana name: "サユモソン" gives "Sayumoson"."""
    text = _text(name)
    n = _check(_lib.ludrin2_reading(text, None, 0))
    out = ctypes.create_string_buffer(n + 1)
    _check(_lib.ludrin2_reading(text, out, n + 1))
    return out.raw[:n].decode("ascii")


def count(name: str, gender: str = "male") -> int:
    """How many addresses over all 2^32 pages hold the whole name `name`
    (kana, or rōmaji compared with the readings)."""
    total = ctypes.c_uint64()
    _check(_lib.ludrin2_where(_gender(gender), _text(name), 0, None, 0, None, ctypes.byref(total)))
    return total.value


def where(name: str, gender: str = "male", *, start: int = 0,
          limit: Optional[int] = None) -> list[Address]:
    """The addresses of the whole name `name` (kana, or rōmaji compared with
    the readings) in page order from page `start` on, going round past the
    last page: all of them, or the first `limit`."""
    g, text = _gender(gender), _text(name)
    if limit is None:
        limit = count(name, gender)
    found = (_CAddress * max(limit, 1))()
    written = ctypes.c_size_t()
    _check(_lib.ludrin2_where(g, text, _page_number(start), found, limit, ctypes.byref(written),
                              None))
    return [Address(a.page, a.cell) for a in found[:written.value]]


def _morae(morae: Union[None, int, Tuple[int, int]]) -> Tuple[int, int]:
    if morae is None:
        return 0, 0
    if isinstance(morae, int):
        return morae, morae
    return morae[0], morae[1]


class Finder:
    """A pattern read once, for asking about many pages. Each text is kana,
    compared with the names, or rōmaji, compared with their readings; None
    means any. `morae` is a number or a (shortest, longest) pair."""

    def __init__(self, gender: str = "male", *, starts: Optional[str] = None,
                 ends: Optional[str] = None, contains: Optional[str] = None,
                 morae: Union[None, int, Tuple[int, int]] = None):
        self._handle = ctypes.c_void_p()
        low, high = _morae(morae)
        # Kept for as long as the pattern is read from them.
        texts = [None if t is None else _text(t) for t in (starts, ends, contains)]
        pattern = _CPattern(texts[0], texts[1], texts[2], low, high)
        _check(_lib.ludrin2_finder_new(_gender(gender), ctypes.byref(pattern),
                                       ctypes.byref(self._handle)))

    def __del__(self) -> None:
        if getattr(self, "_handle", None):
            _lib.ludrin2_finder_free(self._handle)
            self._handle = None

    def _found(self, status: int, page: ctypes.c_int32) -> Optional[int]:
        if status == E_NOT_FOUND:
            return None
        _check(status)
        return page.value

    def first(self, start: int = 0, backward: bool = False) -> Optional[int]:
        """The first page with a match from `start` itself on; None when no page has one."""
        found = ctypes.c_int32()
        status = _lib.ludrin2_finder_first(self._handle, _page_number(start), int(not backward),
                                           ctypes.byref(found))
        return self._found(status, found)

    def next(self, page: int, backward: bool = False) -> Optional[int]:
        """The nearest page with a match after `page` (before, backward), going round."""
        found = ctypes.c_int32()
        status = _lib.ludrin2_finder_next(self._handle, _page_number(page), int(not backward),
                                          ctypes.byref(found))
        return self._found(status, found)

    def cells(self, page: int) -> list[Address]:
        """The matching addresses of `page`, in row order."""
        mask = ctypes.c_uint32()
        _check(_lib.ludrin2_finder_cells(self._handle, _page_number(page), ctypes.byref(mask)))
        return [Address(page, cell) for cell in range(CELLS) if mask.value >> cell & 1]

    def count(self) -> Optional[int]:
        """How many addresses match over all pages, where it is known: a
        pattern few names match is solved and counted, a common one is None."""
        total = ctypes.c_uint64()
        status = _lib.ludrin2_finder_count(self._handle, ctypes.byref(total))
        if status == E_UNKNOWN:
            return None
        _check(status)
        return total.value

    def pages(self, start: int = 0, backward: bool = False) -> Iterator[int]:
        """Every page with a match from `start` itself on, once each, going
        round past the last page and ending before `start` again."""
        current = self.first(start, backward)
        if current is None:
            return
        travelled = (start - current if backward else current - start) % 2 ** 32
        while True:
            yield current
            found = self.next(current, backward)
            if found is None:
                return
            step = (current - found if backward else found - current) % 2 ** 32
            travelled += step or 2 ** 32
            if travelled >= 2 ** 32:
                return
            current = found


def find(gender: str = "male", *, starts: Optional[str] = None, ends: Optional[str] = None,
         contains: Optional[str] = None, morae: Union[None, int, Tuple[int, int]] = None,
         start: int = 0, backward: bool = False) -> Iterator[int]:
    """The pages whose names match a pattern, from page `start` itself on
    (backward: before it), going round once; see Finder for the pattern and
    Finder.cells for a page's matching names.

        >>> next(ludrin2.find("male", starts="クァクァクァタイガー"))
        36474559
    """
    return Finder(gender, starts=starts, ends=ends, contains=contains, morae=morae).pages(
        start, backward)
