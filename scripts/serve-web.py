#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Serves the built web page on 127.0.0.1 and prints its address. Only the
# folder's own files are served, with the WebAssembly type browsers need to
# compile the engine while it downloads.
#
#   scripts/serve-web.py [--port N] [FOLDER]     (FOLDER: build/web/site)
import argparse
import functools
import http.server
import pathlib
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".css": "text/css",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }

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
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.quiet = args.quiet
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
