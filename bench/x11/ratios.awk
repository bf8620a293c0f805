# Reads bench_x11's console output (--benchmark_counters_tabular=true) and
# prints each of its figures beside its floor or budget, as scripts/bench
# shows them after each run.
/^BM_/ {
  name = $1; sub(/\/.*/, "", name)
  t = $2; if ($3 == "s") t *= 1000; else if ($3 == "us") t /= 1000
  ms[name] = t
}
/^Benchmark .* Iterations .+/ {
  for (i = 5; i <= NF; i++) column[i - 1] = $i  # counters follow Iterations (the 4th field)
}
/^BM_/ {
  for (i = 7; i <= NF; i++) counter[column[i - 3]] = $i
}
function ratio(what, a, b, goal) {
  if (a == "" || b == "" || b == 0) return
  printf "  %-46s %8.2f ms / %8.2f ms = %5.2f%s\n", what, a, b, a / b, goal == "" ? "" : "  (" goal ")"
}
END {
  print "ratios:"
  ratio("Ctrl+P to the first frame / one 60 Hz frame", ms["BM_HotKeyToFirstFrame_Shell"], 16.7, "at most 1")
  ratio("  the same / the form's own arming", ms["BM_HotKeyToFirstFrame_Shell"], ms["BM_HotKeyToFirstFrame_Portable"], "")
  if (ms["BM_HotKeyToFadeEnd_Shell"] != "")
    ratio("the fade, first frame to last step / 150 ms", ms["BM_HotKeyToFadeEnd_Shell"] - ms["BM_HotKeyToFirstFrame_Shell"], 150, "at most 1")
  # Medians of runs taking turns with their floor's (see the benchmarks).
  if ("enter_ms" in counter)
    ratio("Enter to the JPEG closed / compose+encode+write", counter["enter_ms"], counter["floor_ms"], "at most 1.15")
  if ("read_ms" in counter)
    ratio("screen read / bare XShmGetImage", counter["read_ms"], counter["bare_ms"], "at most 1.3")
  if ("program_rss_MiB" in counter) {
    printf "  %-44s %9.2f MiB - %6.2f MiB = %5.2f MiB  (at most 6)\n", "idle resident memory - minimal tray program",
      counter["program_rss_MiB"], counter["minimal_tray_rss_MiB"], counter["program_rss_MiB"] - counter["minimal_tray_rss_MiB"]
    printf "  %-44s %9.2f MiB + %6.2f MiB (at start %.2f MiB resident); wake-ups in 2 s: %d\n", "idle anonymous + shared memory",
      counter["anon_MiB"], counter["shmem_MiB"], counter["start_rss_MiB"], counter["wakeups_in_2s"]
  }
}
