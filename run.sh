#!/usr/bin/env bash
# Installs what is missing, builds Crv and starts it on its bundled catalogue.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
exec build/bin/Crv "$@"
