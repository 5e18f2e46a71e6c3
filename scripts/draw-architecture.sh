#!/usr/bin/env bash
# Draws docs/architecture.dot (the source folders and what each may include)
# into docs/architecture.svg and docs/architecture.png with Graphviz. Run it
# after changing the .dot file and commit all three.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v dot >/dev/null; then
  echo "dot (Graphviz) is missing: apt-get install graphviz" >&2
  exit 1
fi
dot -Tsvg docs/architecture.dot -o docs/architecture.svg
# Twice the default density, so the picture stays sharp on dense screens.
dot -Tpng -Gdpi=144 docs/architecture.dot -o docs/architecture.png
ls docs/architecture.svg docs/architecture.png
