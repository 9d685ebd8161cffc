#!/usr/bin/env bash
# Serves the browser build on localhost and plays it in Debian's Chromium (browser_test.mjs).
#   tests/web/run.sh SITE_DIR OUT_DIR
# playwright-core comes from npm (the version in package.json) and drives the system's Chromium;
# no browser is downloaded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
node_dir=$(dirname "$site")/node
mkdir -p "$node_dir"
if ! cmp -s "$here/package.json" "$node_dir/package.json" || [ ! -d "$node_dir/node_modules/playwright-core" ]; then
    cp "$here/package.json" "$node_dir/package.json"
    (cd "$node_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
command -v chromium >/dev/null || { echo "tests/web: chromium is missing (run tools/setup)" >&2; exit 1; }
# The server takes a free port of its own and says which.
port_file=$(mktemp)
python3 "$here/../../tools/web_serve.py" "$site" 0 --port-file "$port_file" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$port_file"' EXIT
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.1; done
port=$(cat "$port_file")
PLAYWRIGHT_CORE="$node_dir/node_modules/playwright-core" node "$here/browser_test.mjs" "http://127.0.0.1:$port/" "$out"
