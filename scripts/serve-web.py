#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Serves the built web page on 127.0.0.1 and prints its address. Only the
# folder's own files are served, with the WebAssembly type browsers need to
# compile the engine while it downloads, gzipped for a browser that takes it
# (as any host of the page does: a phone then loads half the bytes), over
# connections kept open.
#
#   scripts/serve-web.py [--port N] [FOLDER]     (FOLDER: build/web/site)
import argparse
import email.utils
import functools
import gzip
import http.server
import os
import pathlib
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    compressible = (".wasm", ".js", ".css", ".html", ".webmanifest", ".json", ".svg")
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".css": "text/css",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].split("#")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not (accepts_gzip(self.headers.get("Accept-Encoding", "")) and path.endswith(self.compressible) and os.path.isfile(path)):
            return super().send_head()
        body, modified = self.server.gzipped(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.end_headers()
        return _Body(body)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip ("gzip;q=0" refuses it)."""
    for part in header.split(","):
        name, _, params = part.partition(";")
        if name.strip().lower() == "gzip":
            weight = params.strip().removeprefix("q=")
            try:
                return weight == params.strip() or float(weight) > 0
            except ValueError:
                return False
    return False


class _Body:
    """A gzipped file's bytes where send_head's callers expect a file."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._lock = threading.Lock()
        self._gzipped = {}

    def gzip_all(self, folder):
        """Every file a browser may take gzipped, before the first request:
        a page's load is then timed without the compressing."""
        for path in sorted(folder.rglob("*")):
            if path.is_file() and path.name.endswith(Handler.compressible):
                self.gzipped(str(path))

    def gzipped(self, path):
        """The file's bytes gzipped, made again when the file changes."""
        modified = os.stat(path).st_mtime
        with self._lock:
            kept = self._gzipped.get(path)
            if kept is None or kept[1] != modified:
                kept = (gzip.compress(pathlib.Path(path).read_bytes(), 9, mtime=0), modified)
                self._gzipped[path] = kept
            return kept


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", nargs="?", default="build/web/site")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free one")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder).resolve()
    if not (folder / "index.html").is_file():
        sys.exit(f"serve-web: no index.html in {folder}; build the web preset first")
    handler = functools.partial(Handler, directory=str(folder))
    with Server(("127.0.0.1", args.port), handler) as server:
        server.quiet = args.quiet
        server.gzip_all(folder)
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
