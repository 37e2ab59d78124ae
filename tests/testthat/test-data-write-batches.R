# Writes of more rows than one batch of the conversion (1024): cells seen
# before are looked up by column, the rest row by row, so labels must still
# be added, and missing ones reported, in the order of the rows.

batches_project <- function() {
  path <- file.path(tempdir(), "batches.tvp")
  writeLines(c(
    "set I = { i1..i500, i502..i1000 }",
    "set J = { j1..j3 }",
    "set T subset of Integers = { 5, 10..12 }",
    "parameter Q(I, T) integer",
    "element parameter E(I, J) in J"
  ), path)
  path
}

# 3000 rows, three per label of I. T is 10 to 12, then 5 to 7 after row
# 2000 (below what the first rows held); row 1400 has T = 6 and row 1501
# the label i501, both missing, so are 6 and 7 later on.
batch_rows <- function() {
  r <- seq_len(3000)
  t <- ifelse(r > 2000, 5L, 10L) + (r - 1L) %% 3L
  t[1400] <- 6L
  data.frame(I = paste0("i", (r - 1L) %/% 3L + 1L), T = t, Q = r, stringsAsFactors = FALSE)
}

sorted <- function(frame) {
  frame <- as.data.frame(lapply(frame, function(x) if (is.factor(x)) as.character(x) else x),
                         stringsAsFactors = FALSE)
  frame <- frame[do.call(order, unname(frame)), , drop = FALSE]
  rownames(frame) <- NULL
  frame
}

test_that("missing labels across batches are found and added in row order", {
  open_project(batches_project())
  on.exit(close_project())
  rows <- batch_rows()
  factors <- transform(rows, I = factor(I, levels = unique(I)))
  for (data in list(rows, factors)) {
    refused <- condition_of(tavik_write(data, "Q"))
    expect_s3_class(refused, "tavik_label_error")
    expect_match(conditionMessage(refused), "'6' in column 'T' \\(row 1400\\)")
    expect_identical(nrow(tavik_read("Q")), 0L)
  }

  report <- tavik_write(factors, "Q", add_missing = TRUE)
  expect_identical(lapply(report$labels_added, as.character), list(T = c("6", "7"), I = "i501"))
  expect_identical(tail(tavik_read("I"), 2), c("i1000", "i501"))
  expect_identical(sort(as.integer(tavik_read("T"))), c(5:7, 10:12))
  expect_identical(sorted(tavik_read("Q")), sorted(rows))
  # Written again, every label is known from the first row on.
  tavik_write(rows[3000:1, ], "Q")
  expect_identical(sorted(tavik_read("Q")), sorted(rows))
})

test_that("element values and rows that remove their tuple cross batch edges", {
  open_project(batches_project())
  on.exit(close_project())
  r <- seq_len(3000)
  data <- data.frame(I = paste0("i", (r - 1L) %/% 3L + 1L), J = paste0("j", (r - 1L) %% 3L + 1L),
                     E = paste0("j", (r - 1L) %/% 7L %% 3L + 1L), stringsAsFactors = FALSE)
  data <- data[data$I != "i501", ]
  gone <- c(1L, 1024L, 1025L, 2048L, nrow(data))
  data$E[gone] <- NA
  data$E <- factor(data$E)
  tavik_write(transform(data, E = factor(ifelse(is.na(E), "j1", as.character(E)))), "E")
  report <- tavik_write(data, "E", replace = FALSE, na = "remove")
  expect_identical(report$removed, length(gone))
  expect_identical(sorted(setNames(tavik_read("E"), names(data))), sorted(data[-gone, ]))
})
