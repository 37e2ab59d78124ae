# Writes that can't be done change nothing, sets included: tuples given
# twice, labels the engine refuses, memory. Only a refusal in the middle of
# a write leaves labels behind, and its error names every one.

frame <- function(...) data.frame(..., check.names = FALSE, stringsAsFactors = FALSE)

test_that("a tuple given twice is refused before anything is written, in both modes", {
  open_project()
  on.exit(close_project())
  cost <- tavik_read("Cost")
  markets <- tavik_read("Markets")
  # Every tuple of Plants and Markets once, then one again, with new labels.
  grid <- expand.grid(Plants = tavik_read("Plants"), Markets = c(markets, "m5"),
                      stringsAsFactors = FALSE)
  grid$Cost <- seq_len(nrow(grid))
  twice <- rbind(grid, frame(Plants = "Chicago", Markets = "m5", Cost = 0))
  for (replace in c(TRUE, FALSE)) {
    error <- expect_error(tavik_write(twice, "Cost", add_missing = TRUE, replace = replace),
                          class = "tavik_data_error")
    expect_identical(error[c("problem", "tuple", "rows", "row")],
                     list(problem = "duplicate", tuple = c(Plants = "Chicago", Markets = "m5"),
                          rows = c(19L, 21L), row = 19L))
    expect_match(conditionMessage(error),
                 "the tuple (Plants = Chicago, Markets = m5) is given in rows 19 and 21", fixed = TRUE)
  }
  expect_identical(tavik_read("Cost"), cost)
  expect_identical(tavik_read("Markets"), markets)
  # Once each is written; the tuples held before are all among them.
  expect_identical(tavik_write(grid, "Cost", add_missing = TRUE)[c("before", "after", "removed")],
                   list(before = 6L, after = 20L, removed = 0L))
  expect_identical(tavik_write(grid[grid$Markets != "m1", ], "Cost")[c("after", "removed")],
                   list(after = 16L, removed = 4L))
  many <- rep(1:3, c(2, 9, 1))
  error <- expect_error(tavik_write(frame(Plants = "Berlin", Markets = "m1", Cost = many), "Cost"),
                        class = "tavik_data_error")
  expect_identical(error$rows, 1:12)
  expect_match(conditionMessage(error), "rows 1, 2, 3, 4, 5 and 7 more", fixed = TRUE)
})

test_that("an engine refusal names every label the write left in a set", {
  open_project()
  on.exit(close_project())
  cost <- tavik_read("Cost")
  new <- frame(Plants = c("Paris", "Rome", "Oslo"), Markets = c("m1", "m5", "m1"), Cost = 1:3)
  # Labels are added in the order first met; adding the fourth (Oslo) is
  # refused: Paris, Rome and m5 stay.
  sim_fault("TavikSetAddElementRecursiveW", nth = 4L, code = 31L, text = "set is full")
  error <- expect_error(tavik_write(new, "Cost", add_missing = TRUE), class = "tavik_engine_error")
  expect_identical(error[c("code", "text", "labels_added")],
                   list(code = 31L, text = "set is full",
                        labels_added = list(Plants = c("Paris", "Rome"), Markets = "m5")))
  expect_match(conditionMessage(error), paste0(
    "The engine refused to add the label 'Oslo' to the set Plants (engine error 31: set is full); ",
    "'Cost' is left as it was.\nLabels the write added stay in their sets (the engine can't take ",
    "them out): Plants: Paris, Rome; Markets: m5."), fixed = TRUE)
  expect_identical(tavik_read("Cost"), cost)
  expect_identical(tavik_read("Plants"),
                   c("Amsterdam", "Berlin", "Chicago", "New York", "Paris", "Rome"))
  expect_identical(tavik_read("Markets"), paste0("m", 1:5))

  # Refused when writing a value: the labels added are named too.
  sim_fault("TavikValueAssignW", nth = 1L, code = 8L, text = "locked")
  error <- expect_error(tavik_write(frame(Plants = "Lima", Markets = "m6", Cost = 1), "Cost",
                                    add_missing = TRUE, replace = FALSE),
                        class = "tavik_engine_error")
  expect_identical(error[c("code", "restored", "labels_added")],
                   list(code = 8L, restored = TRUE,
                        labels_added = list(Plants = "Lima", Markets = "m6")))
  expect_match(conditionMessage(error), "Plants: Lima; Markets: m6.", fixed = TRUE)
  expect_identical(tavik_read("Cost"), cost)

  # Into a set.
  sim_fault("TavikSetAddElementRecursiveW", nth = 2L, code = 31L, text = "set is full")
  error <- expect_error(tavik_write(c("m7", "m8"), "Markets"), class = "tavik_engine_error")
  expect_identical(error$labels_added, list(Markets = "m7"))
  expect_identical(tavik_read("Markets"), paste0("m", 1:7))
})

test_that("a refused handle passes on what the engine said", {
  open_project()
  on.exit(close_project())
  sim_fault("TavikIdentifierHandleCreateW", nth = 1L, code = 13L, text = "handle table full")
  error <- expect_error(tavik_write(1, "Discount"), class = "tavik_error")
  expect_match(conditionMessage(error), "engine error 13: handle table full", fixed = TRUE)
  expect_no_match(conditionMessage(error), "no such identifier")
  expect_identical(tavik_read("Discount"), 0.05)
})

test_that("running out of memory is a classed error", {
  bad_alloc <- structure(class = c("std::bad_alloc", "C++Error", "error", "condition"),
                         list(message = "std::bad_alloc", call = NULL))
  causes <- list(simpleError("cannot allocate vector of size 8.0 Gb"), bad_alloc)
  for (cause in causes) {
    error <- expect_error(tavik4r:::with_memory_errors("Cost", stop(cause)),
                          class = "tavik_memory_error")
    expect_s3_class(error, "tavik_error")
    expect_identical(error$parent, cause)
    expect_match(conditionMessage(error), "Can't write 'Cost': there is not enough memory",
                 fixed = TRUE)
  }
  # Other errors pass as they are.
  other <- expect_error(tavik4r:::with_memory_errors("Cost", stop("something else")))
  expect_identical(class(other), c("simpleError", "error", "condition"))
})
