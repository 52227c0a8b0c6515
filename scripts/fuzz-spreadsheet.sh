#!/usr/bin/env bash
# Fuzzes the spreadsheet reader with libFuzzer (clang) for a short time, starting from the reader's
# fixture files. Usage: scripts/fuzz-spreadsheet.sh [SECONDS]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sources=("$root"/src/core/spreadsheet/{Worksheet,CellText,SpreadsheetReader,XlsxSheetReader,XlsSheetReader,CsvSheetReader}.cpp)
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
  -I"$root/src/core" $(pkg-config --cflags Qt6Core minizip freexl) \
  "${sources[@]}" "$root/tests/fuzz/SpreadsheetReaderFuzz.cpp" \
  $(pkg-config --libs Qt6Core minizip freexl) -o "$work/fuzz-spreadsheet"

mkdir -p "$work/corpus"
cp "$root"/tests/core/spreadsheet/fixtures/*.{xlsx,csv} "$work/corpus/"
"$work/fuzz-spreadsheet" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 -timeout=10 \
  -print_final_stats=1 "$work/corpus"
