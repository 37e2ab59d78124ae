# The cost of the progress bars: tavik_read() and tavik_write() of 1e6
# tuples (a double parameter over two sets of 1000 labels), timed with the
# bar forced on (shown from the start, cli's timer at its interactive 200
# ms), with bars off (cli.progress_show_after = Inf: no bar is ever made),
# and, given a library with the package as it was before the bars, with
# that build. Each build runs in processes of its own, taking turns over
# several rounds, and each process alternates its modes, so that drifts of
# the machine fall on all of them alike. cli draws the forced bar on
# standard error, which goes to a file.
#
#   Rscript bench/progress.R [--before=LIBRARY] [--size=1000] [--reps=5] [--rounds=4]
args <- commandArgs(TRUE)
option <- function(name, default) {
  hit <- grep(sprintf("^--%s=", name), args, value = TRUE)
  if (length(hit)) sub("^[^=]*=", "", hit[1]) else default
}
size <- as.numeric(option("size", 1000))
reps <- as.integer(option("reps", 5))
rounds <- as.integer(option("rounds", 4))
before <- option("before", NA)
if (!requireNamespace("callr", quietly = TRUE)) stop("bench/progress.R needs callr")

project <- file.path(tempdir(), "progress.tvp")
writeLines(c(
  sprintf("set A = { a1..a%d }", size), sprintf("set B = { b1..b%d }", size),
  "parameter P(A, B)", "generate P density=1 seed=1", "parameter Q(A, B)"
), project)

# In the child: the times (seconds) of reads of P and writes of its data
# into Q, per mode; every read must give the same frame.
time_modes <- function(project, modes, reps) {
  suppressPackageStartupMessages(library(tavik4r))
  tavik_load_and_open(tavik_example_engine(), project)
  data <- tavik_read("P")
  set_mode <- function(mode) {
    options(cli.progress_show_after = if (mode == "on") 0 else Inf, cli.dynamic = FALSE)
  }
  times <- list()
  for (rep in seq_len(reps)) {
    for (mode in modes) {
      set_mode(mode)
      gc(FALSE)
      read <- system.time(got <- tavik_read("P"))[["elapsed"]]
      stopifnot(identical(got, data))
      gc(FALSE)
      write <- system.time(tavik_write(data, "Q"))[["elapsed"]]
      times[[length(times) + 1L]] <- data.frame(mode = mode, read = read, write = write)
    }
  }
  stopifnot(identical(setNames(tavik_read("Q"), names(data)), data))
  list(rows = nrow(data), times = do.call(rbind, times))
}

run_build <- function(libpath, modes) {
  log <- tempfile(fileext = ".txt")
  out <- callr::r(time_modes, args = list(project = project, modes = modes, reps = reps),
                  libpath = c(libpath, .libPaths()), stderr = log,
                  env = c(callr::rcmd_safe_env(), CLI_TICK_TIME = "200"))
  out$bar_lines <- length(readLines(log, warn = FALSE))
  out
}

times <- list()
lines <- 0
for (round in seq_len(rounds)) {
  now <- run_build(.libPaths()[[1]], c("off", "on"))
  times[[length(times) + 1L]] <- now$times
  lines <- lines + now$bar_lines
  if (!is.na(before)) {
    old <- run_build(before, "off")
    old$times$mode <- "before"
    times[[length(times) + 1L]] <- old$times
  }
}
rows <- aggregate(cbind(read, write) ~ mode, do.call(rbind, times), stats::median)
cat(sprintf("%s tuples, medians of %d runs in %d processes per mode (s); the forced bars drew %d lines\n",
            format(now$rows, big.mark = ","), reps * rounds, rounds, lines))
rows$read_ratio <- rows$read / rows$read[rows$mode == "off"]
rows$write_ratio <- rows$write / rows$write[rows$mode == "off"]
print(rows, digits = 3, row.names = FALSE)
