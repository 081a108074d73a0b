#!/usr/bin/env bash
# Fails, naming each file and line, where our C++ differs from the layout .clang-format describes.
# Generated tables are left as their generator writes them. Run from anywhere in the checkout;
# `clang-format -i` on the named files mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.c' '*.inc' ':!:libs/qtz_free_dsp/src/power_tables.inc' |
  xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run --Werror
