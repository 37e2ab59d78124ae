# The cost of refusing tuples given twice: the index of a write's tuples,
# timed on its own, against the whole write of as many rows (double values
# over two sets of 1000 labels, duplicates = "error", the default), with
# the rows in the order a read gives them and shuffled. Run from the
# project folder with the package installed:
#
#   Rscript bench/duplicates.R [--rows=1e6] [--reps=5]

bench_dir <- local({
  file_arg <- grep("^--file=", commandArgs(FALSE), value = TRUE)
  if (length(file_arg)) dirname(normalizePath(sub("^--file=", "", file_arg[1]))) else "bench"
})
source(file.path(bench_dir, "R", "projects.R"))
option <- function(name, default) {
  hit <- grep(sprintf("^--%s=", name), commandArgs(TRUE), value = TRUE)
  if (length(hit)) sub(sprintf("^--%s=", name), "", hit[1]) else default
}
rows <- as.numeric(option("rows", "1e6"))
reps <- as.integer(option("reps", "5"))

# The index alone, built from the package's own source.
build_dir <- file.path(tempdir(), "tavik4r-bench-index")
dir.create(build_dir, showWarnings = FALSE, recursive = TRUE)
sources <- normalizePath(file.path(bench_dir, "..", "src"), mustWork = TRUE)
file.copy(file.path(bench_dir, "cpp", "tuple-index.cpp"), build_dir, overwrite = TRUE)
writeLines(c("CXX_STD = CXX17", sprintf("PKG_CPPFLAGS = -I'%s'", sources)),
           file.path(build_dir, "Makevars"))
old <- setwd(build_dir)
status <- system2(file.path(R.home("bin"), "R"),
                  c("CMD", "SHLIB", "-o", "index.so", "tuple-index.cpp"),
                  stdout = TRUE, stderr = TRUE)
setwd(old)
if (!file.exists(file.path(build_dir, "index.so"))) stop(paste(status, collapse = "\n"))
dyn.load(file.path(build_dir, "index.so"))

suppressPackageStartupMessages(library(tavik4r))
tavik_load_and_open(tavik_example_engine(), write_bench_project(rows))
sorted <- tavik_read("Cost")
n <- nrow(sorted)
set.seed(1)
shuffled <- sorted[sample(n), ]
time_write <- function(data) {
  median(vapply(seq_len(reps), function(i) {
    system.time(tavik_write(data, "Target"))[["elapsed"]]
  }, numeric(1)))
}
writes <- c(sorted = time_write(sorted), shuffled = time_write(shuffled))
tavik_close()

# Element numbers as the engine numbers them: one run per set.
element_numbers <- function(data) {
  tuples <- cbind(match(data$I, unique(sorted$I)) + 1000000L,
                  match(data$J, unique(sorted$J)) + 2000000L)
  storage.mode(tuples) <- "integer"
  tuples
}
# The index, and the look-up of every tuple held before (what a replacing
# write counts its removed tuples with).
time_index <- function(data) {
  seconds <- .Call("bench_tuple_index", element_numbers(data), reps)
  stopifnot(attr(seconds, "repeat") == -1L)
  apply(seconds, 2, median)
}
indexes <- list(sorted = time_index(sorted), shuffled = time_index(shuffled))

cat(sprintf("rows: %d, median of %d\n", n, reps))
for (order in names(writes)) {
  both <- sum(indexes[[order]])
  cat(sprintf(paste0("%-8s rows: write %.3f s; duplicate check %.4f s, look-ups %.4f s: ",
                     "%.1f%% of the write\n"),
              order, writes[[order]], indexes[[order]][[1]], indexes[[order]][[2]],
              100 * both / writes[[order]]))
}
