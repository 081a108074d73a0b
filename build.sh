#!/usr/bin/env bash
# Installs what is needed, builds Tallowin.clap (Release) and installs it into ~/.clap.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKEINFRAME_TESTS=OFF -DSKEINFRAME_BENCH=OFF
cmake --build build/release

plugin=build/release/plugins/tallowin_clap/Tallowin.clap
if [ -f "$plugin" ]; then
  mkdir -p "$HOME/.clap"
  install -m 0755 "$plugin" "$HOME/.clap/Tallowin.clap"
  echo "Installed $HOME/.clap/Tallowin.clap"
else
  echo "build.sh: the plug-in was not built" >&2
  exit 1
fi
