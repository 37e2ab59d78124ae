# Times tavik_diff() of two reads of 1e6 tuples over two label sets, one
# in ten values changed, one in a hundred tuples removed and as many added,
# against a merge() of the same two frames by their labels (what users do
# by hand), in one process.
#
#   Rscript bench/diff.R [--size=1000] [--reps=5]
suppressPackageStartupMessages(library(tavik4r))
args <- commandArgs(TRUE)
option <- function(name, default) {
  hit <- grep(sprintf("^--%s=", name), args, value = TRUE)
  if (length(hit)) as.numeric(sub("^[^=]*=", "", hit[1])) else default
}
size <- option("size", 1000)
reps <- option("reps", 5)

project <- file.path(tempdir(), "diff.tvp")
writeLines(c(
  sprintf("set A = { a1..a%d }", size), sprintf("set B = { b1..b%d }", size),
  "parameter P(A, B)", "generate P density=1 seed=1"
), project)
old <- with_tavik_project(tavik_example_engine(), project, tavik_read("P"))
n <- nrow(old)
set.seed(1)
new <- old
changed <- sample.int(n, n %/% 10)
new$P[changed] <- new$P[changed] + 1
gone <- sample.int(n, n %/% 100)
new <- new[-gone, ]
new <- rbind(new, data.frame(A = "a_new", B = paste0("b", seq_along(gone)), P = 1))

time_median <- function(f) {
  median(vapply(seq_len(reps), function(i) {
    gc(FALSE)
    system.time(f())[["elapsed"]]
  }, numeric(1)))
}
diff_time <- time_median(function() tavik_diff(old, new))
merge_time <- time_median(function() merge(old, new, by = c("A", "B"), all = TRUE))
result <- tavik_diff(old, new)
cat(sprintf("%d rows against %d, medians of %d runs\n", n, nrow(new), reps))
cat(sprintf("  tavik_diff()          %.3f s (%d rows: %s)\n", diff_time, nrow(result),
            paste(names(table(result$change)), table(result$change), collapse = ", ")))
cat(sprintf("  merge(all = TRUE)     %.3f s\n", merge_time))
