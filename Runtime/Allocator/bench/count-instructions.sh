#!/usr/bin/env bash
# Instructions per allocation and release of each heap in AllocatorInstructions, counted by
# callgrind over the measured steps only, and their ratio to glibc's.
# Usage: count-instructions.sh path/to/AllocatorInstructions [steps]
set -euo pipefail
driver=$1
steps=${2:-200000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# jemalloc needs static TLS set aside at start; set here, the driver does not restart itself.
export GLIBC_TUNABLES=glibc.rtld.optional_static_tls=65536
declare -A blocks=([AllocFree]=1 [Nested8]=8 [LiveBlocks]=1)
# The temporary stack releases in order only, so it takes part in the first two workloads.
declare -A temp=([AllocFree]=DefaultTemp [Nested8]=DefaultTemp [LiveBlocks]=)
for workload in AllocFree Nested8 LiveBlocks; do
  reference=
  for heap in glibc mimalloc jemalloc Default NewDelete ${temp[$workload]}; do
    if ! valgrind --tool=callgrind --toggle-collect='*MeasuredSteps*' --callgrind-out-file="$out/$heap" \
        "$driver" "$workload" "$heap" "$steps" >/dev/null 2>"$out/log"; then
      echo "$workload/$heap: $(tail -1 "$out/log")"
      continue
    fi
    total=$(sed -n 's/^summary: //p' "$out/$heap")
    perBlock=$(awk -v t="$total" -v n="$((steps * blocks[$workload]))" 'BEGIN { printf "%.1f", t / n }')
    reference=${reference:-$perBlock}
    printf '%-12s %-10s %7s instructions per block  ratio to glibc %s\n' "$workload" "$heap" "$perBlock" \
      "$(awk -v a="$perBlock" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"
  done
done
