diff_frame <- function(...) data.frame(..., stringsAsFactors = FALSE)

test_that("a diff of two frames lists each differing tuple once, old's order first", {
  old <- diff_frame(
    Plants = c("p1", "p1", "p2", "p3"), Markets = c("m1", "m2", "m1", "m1"),
    Cost = c(1, 2, 3, 4)
  )
  new <- diff_frame(
    Plants = c("p4", "p3", "p2", "p1"), Markets = c("m1", "m1", "m1", "m1"),
    Cost = c(9, 4, 3.5, 1)
  )
  result <- tavik_diff(old, new)
  expect_identical(result, diff_frame(
    Plants = c("p1", "p2", "p4"), Markets = c("m2", "m1", "m1"),
    old = c(2, 3, NA), new = c(NA, 3.5, 9),
    change = factor(c("removed", "changed", "added"), c("added", "removed", "changed"))
  ))
  expect_identical(nrow(tavik_diff(old, old)), 0L)
  expect_identical(names(tavik_diff(old, old)), c("Plants", "Markets", "old", "new", "change"))
})

test_that("a diff tells tuples apart by every label, not by a joined text", {
  # Joined with a separator, ("a b", "c") and ("a", "b c") would be one tuple.
  old <- diff_frame(A = c("a b", "a"), B = c("c", "b c"), V = c(1, 2))
  new <- diff_frame(A = c("a", "a b"), B = c("b c", "c"), V = c(2, 1))
  expect_identical(nrow(tavik_diff(old, new)), 0L)
  swapped <- diff_frame(A = c("a b", "a"), B = c("c", "b c"), V = c(2, 1))
  expect_identical(as.character(tavik_diff(old, swapped)$change), c("changed", "changed"))
})

test_that("a diff compares values by type, with a tolerance for doubles", {
  cases <- list(
    list(old = c(1, 2), new = c(1 + 1e-9, 2.5), tolerance = 1e-6, changed = 2L),
    list(old = c(1, 2), new = c(1 + 1e-9, 2), tolerance = 0, changed = 1L),
    list(old = c(1, 2), new = c(1.5, 2.75), tolerance = 0.5, changed = 2L),
    list(old = c(NA, 2), new = c(NA, NA), tolerance = 0, changed = 2L),
    list(old = c(Inf, -Inf), new = c(Inf, -Inf), tolerance = 1, changed = integer()),
    list(old = c(1L, 2L), new = c(1L, 3L), tolerance = 0, changed = 2L),
    list(old = c("a", "b"), new = c("a", "B"), tolerance = 0, changed = 2L),
    list(old = factor(c("x", "y")), new = c("x", "z"), tolerance = 0, changed = 2L)
  )
  for (i in seq_along(cases)) {
    case <- cases[[i]]
    old <- diff_frame(S = c("s1", "s2"))
    new <- old
    old$V <- case$old
    new$V <- case$new
    result <- tryCatch(tavik_diff(old, new, tolerance = case$tolerance),
                       error = function(e) list(S = conditionMessage(e)))
    expect_identical(match(result$S, old$S), case$changed, label = paste("case", i))
  }
})

test_that("label columns are factors only when both sides have them", {
  old <- diff_frame(S = factor(c("a", "b"), levels = c("b", "a")), V = c(1, 2))
  new <- diff_frame(S = factor(c("a", "c"), levels = c("c", "a")), V = c(1, 3))
  both <- tavik_diff(old, new)
  expect_identical(both$S, factor(c("b", "c"), levels = c("b", "a", "c")))
  mixed <- tavik_diff(old, transform(new, S = as.character(S)))
  expect_identical(mixed$S, c("b", "c"))
  integers <- tavik_diff(diff_frame(Y = 2020:2021, V = 1:2), diff_frame(Y = 2021:2022, V = 2:3))
  expect_identical(integers$Y, c(2020L, 2022L))
})

test_that("scalars give no row or one, sets are compared by label", {
  expect_identical(nrow(tavik_diff(0.05, 0.05)), 0L)
  changed <- tavik_diff(0.05, 0.06)
  expect_identical(changed$old, 0.05)
  expect_identical(changed$new, 0.06)
  expect_identical(as.character(changed$change), "changed")
  sets <- tavik_diff(c("a", "b", "c"), c("c", "d", "a", "e"))
  expect_identical(sets$label, c("b", "d", "e"))
  expect_identical(as.character(sets$change), c("removed", "added", "added"))
})

test_that("a diff refuses what it can't compare", {
  frame <- diff_frame(S = c("a", "b"), V = c(1, 2))
  cases <- list(
    other_columns = list(frame, diff_frame(T = c("a", "b"), V = c(1, 2)), 0),
    repeated_tuple = list(frame, diff_frame(S = c("a", "a"), V = c(1, 2)), 0),
    frame_and_value = list(frame, 1, 0),
    bad_tolerance = list(frame, frame, -1),
    na_tolerance = list(frame, frame, NA_real_)
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    error <- tryCatch(tavik_diff(case[[1]], case[[2]], tolerance = case[[3]]),
                      error = function(e) e)
    expect_true(inherits(error, "tavik_argument_error"), label = name)
    expect_true(inherits(error, "condition") && !is.null(conditionCall(error)),
                label = paste(name, "has a call"))
  }
})

test_that("a diff of a written change shows exactly that change", {
  result <- run_fresh(function() {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      base <- tavik_read("Cost")
      variant <- base[-1, ]
      variant$Cost[1] <- 99
      tavik_write(variant, "Cost")
      list(base = base, diff = tavik_diff(base, tavik_read("Cost")))
    })
  })
  expected <- result$base[1:2, c("Plants", "Markets")]
  rownames(expected) <- NULL
  expect_identical(result$diff[c("Plants", "Markets")], expected)
  expect_identical(result$diff$old, result$base$Cost[1:2])
  expect_identical(result$diff$new, c(NA, 99))
  expect_identical(as.character(result$diff$change), c("removed", "changed"))
})
