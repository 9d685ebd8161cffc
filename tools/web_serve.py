#!/usr/bin/env python3
"""Serves the browser build on localhost only: the files of one folder, nothing outside it.

    tools/web_serve.py FOLDER PORT [--port-file FILE]

PORT 0 takes a free port; --port-file writes the port taken into FILE once the server listens.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # The standard handler maps paths inside the folder and refuses to leave it ("..", links are
    # resolved by the file system inside it); what matters here is the right type for .wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        # Every visit checks for a new build; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    args = sys.argv[1:]
    port_file = None
    if len(args) == 4 and args[2] == "--port-file":
        port_file = args[3]
        args = args[:2]
    if len(args) != 2 or not args[1].isdigit():
        print(__doc__, file=sys.stderr)
        return 2
    folder, port = args[0], int(args[1])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        if port_file:
            with open(port_file, "w") as f:
                f.write(str(server.server_address[1]))
        server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
