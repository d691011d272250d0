#!/usr/bin/env bash
# The refresh tick and the tray menu's process rows against their floors (with the memory history's window and
# minute query), a save into and a read of a 20 MB settings file the old way and the new, and the program's private
# bytes and idle CPU beside a minimal tray meter, under Wine, on a virtual display of its own. The private bytes are
# measured for each build this machine runs, side by side: the shipped 32-bit one where it can run 32-bit programs,
# and the 64-bit one.
set -euo pipefail
cd "$(dirname "$0")/.."
# The shipped 32-bit build, or the 64-bit one where this machine cannot run 32-bit programs.
preset=$(source tools/wine-env.sh && lumivex_runnable_preset)
footprint_presets=(mingw-x64)
[ "$preset" = mingw-i686 ] && footprint_presets=(mingw-i686 mingw-x64)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target lumivex_bench_tick lumivex_bench_menu_rows lumivex_bench_save >/dev/null
for p in "${footprint_presets[@]}"; do
    cmake --preset "$p" >/dev/null
    cmake --build --preset "$p" --target lumivex_bench_footprint >/dev/null
done
export LUMIVEX_HEADLESS=${LUMIVEX_HEADLESS:-1}
source tools/wine-env.sh
trap lumivex_wine_stop EXIT
lumivex_wine_start
wine build/$preset/bin/lumivex_bench_tick.exe
wine build/$preset/bin/lumivex_bench_menu_rows.exe
wine build/$preset/bin/lumivex_bench_save.exe
build_name() { [ "$1" = mingw-i686 ] && echo 32-bit || echo 64-bit; }
ratios=""
for p in "${footprint_presets[@]}"; do
    echo "private bytes of the $(build_name "$p") build ($p):"
    out=$(wine build/$p/bin/lumivex_bench_footprint.exe)
    echo "$out"
    ratio=$(sed -n 's/.*Lumivex .* \([0-9.]*\) x the minimal meter.*/\1/p' <<<"$out")
    ratios+="${ratios:+, }$(build_name "$p") ${ratio:-?} x"
done
echo "private bytes against the minimal tray meter: $ratios (target <= 1.4)"
lumivex_wine_stop
trap - EXIT
bash bench/idle_cpu.sh
