#!/usr/bin/env bash
# Paints the README's screenshots from the real game code (menu, a game with a
# chain's formula rising, game over) into docs/. Builds what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
make --no-print-directory build BUILD="$build" >/dev/null
cmake --build "$build" --target vessurin_screenshots -j "$(nproc)" >/dev/null
"$build/tools/vessurin_screenshots" "$build" docs
ls docs/screenshot-*.png
