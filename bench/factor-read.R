# Times a read with labels as factors against the same read with character
# labels and against the read of the same shape over sets of integers (the
# floor: a factor column is integer codes plus levels made once).
#
#   Rscript bench/factor-read.R [--size=1000] [--reps=7]
#
# size x size tuples over two sets; prints medians in seconds and ratios.
suppressPackageStartupMessages(library(tavik4r))
args <- commandArgs(TRUE)
option <- function(name, default) {
  hit <- grep(sprintf("^--%s=", name), args, value = TRUE)
  if (length(hit)) as.numeric(sub("^[^=]*=", "", hit[1])) else default
}
size <- option("size", 1000)
reps <- option("reps", 7)

project <- file.path(tempdir(), "factor-read.tvp")
writeLines(c(
  sprintf("set A = { a1..a%d }", size),
  sprintf("set B = { b1..b%d }", size),
  sprintf("set IA subset of Integers = { 1..%d }", size),
  sprintf("set IB subset of Integers = { 1..%d }", size),
  "parameter Labels(A, B)", "generate Labels density=1 seed=1",
  "parameter Numbers(IA, IB)", "generate Numbers density=1 seed=1"
), project)
tavik_load_and_open(tavik_example_engine(), project)

time_median <- function(expr) {
  expr <- substitute(expr)
  times <- vapply(seq_len(reps), function(i) {
    gc(FALSE)
    system.time(eval(expr, parent.frame(3)))[["elapsed"]]
  }, numeric(1))
  median(times)
}
invisible(tavik_read("Labels"))  # the sets' tables are made once per session
integers <- time_median(tavik_read("Numbers"))
characters <- time_median(tavik_read("Labels"))
factors <- time_median(tavik_read("Labels", labels = "factor"))
tavik_close()

cat(sprintf("%g rows, medians of %d runs\n", size * size, reps))
cat(sprintf("  integer-set read (floor)  %.3f s\n", integers))
cat(sprintf("  character labels          %.3f s  %.2fx\n", characters, characters / integers))
cat(sprintf("  factor labels             %.3f s  %.2fx\n", factors, factors / integers))
