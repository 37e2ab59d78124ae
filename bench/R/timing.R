# Medians of wall-clock times. Small transfers repeat inside one timing so
# that each timing lasts long enough to measure; the result is per call.
time_median <- function(fun, rows, reps) {
  inner <- max(1L, as.integer(1e6 / rows / 10))
  times <- vapply(seq_len(reps), function(i) {
    gc(verbose = FALSE)
    start <- Sys.time()
    for (j in seq_len(inner)) fun()
    as.numeric(Sys.time() - start, units = "secs") / inner
  }, numeric(1))
  stats::median(times)
}

# Medians of several functions timed in turn within each repetition, so
# that a change in the machine's load falls on all of them alike.
time_medians <- function(funs, rows, reps) {
  inner <- max(1L, as.integer(1e6 / rows / 10))
  times <- matrix(NA_real_, reps, length(funs), dimnames = list(NULL, names(funs)))
  for (i in seq_len(reps)) {
    for (k in seq_along(funs)) {
      gc(verbose = FALSE)
      start <- Sys.time()
      for (j in seq_len(inner)) funs[[k]]()
      times[i, k] <- as.numeric(Sys.time() - start, units = "secs") / inner
    }
  }
  apply(times, 2, stats::median)
}
