#!/usr/bin/env python3
"""Serves the built site from one folder on 127.0.0.1, each file as its precompressed copy
beside it (FILE.br, else FILE.gz) when the browser takes that encoding, with the types the
page needs (application/wasm for the engine, the manifest's own) and revalidation by tag.

    python3 web/serve.py [--port N] [--bind ADDRESS] DIR     (port 0: one the system picks)

The first line it prints names the port. Paths are resolved as the standard library's file
server resolves them (never outside DIR); the compressed copies are only looked up beside a
file that exists, so no other name can be reached through them.
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".wav": "audio/wav",
    ".svg": "image/svg+xml",
    ".kmatch": "text/plain; charset=utf-8",
}
# The copies beside each file, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # quiet: the tests read the first line only
        pass

    def handle(self):
        try:
            super().handle()
        except (ConnectionResetError, BrokenPipeError):
            pass  # the browser went away mid-answer: nothing to tell it

    def end_headers(self):
        # Every answer is checked again before it is used; the service worker keeps the site.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the standard redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404, "File not found")
            return None
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        body, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                body, encoding = path + suffix, name
                break
        # Revalidation by a tag of the file's time to the nanosecond and size (a date in whole
        # seconds would miss a file rewritten within the second it was served).
        stat = os.stat(path)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("ETag", tag)
        self.end_headers()
        return f


def main():
    parser = argparse.ArgumentParser(description="Serves the Kestrava site, precompressed.")
    parser.add_argument("--port", type=int, default=8729)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("directory")
    args = parser.parse_args()
    directory = os.path.abspath(args.directory)

    def handler(*a, **k):
        return SiteHandler(*a, directory=directory, **k)

    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        print(f"Serving {directory} on {args.bind} port {server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
