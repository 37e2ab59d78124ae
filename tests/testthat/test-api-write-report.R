# What tavik_write() reports, checked against full reads of what the engine
# holds; NA with na = "remove" removes a tuple or clears a scalar, also on
# an engine that keeps a zero it is given as a value.

frame <- function(...) data.frame(..., check.names = FALSE, stringsAsFactors = FALSE)

cost_of <- function(plants, markets, cost) frame(Plants = plants, Markets = markets, Cost = cost)

# The example's Cost, Amsterdam m1 first.
cost_before <- function() {
  cost_of(c("Amsterdam", "Amsterdam", "Berlin", "Berlin", "Chicago", "New York"),
          c("m1", "m2", "m1", "m3", "m4", "m4"), c(2.5, 3.75, 1.2, 4, 6.125, 1.5))
}

report <- function(id, rows, before, after, removed, labels_added = list(), dropped = integer()) {
  structure(list(identifier = id, rows = rows, before = before, after = after, removed = removed,
                 labels_added = labels_added, dropped = dropped),
            class = c("tavik_write_report", "list"))
}

test_that("a write reports what the engine holds before and after it", {
  cases <- list(
    list(quote(tavik_write(cost_of("Berlin", "m1", 9), "Cost")),
         report("Cost", 1L, 6L, 1L, 5L), "Cost", cost_of("Berlin", "m1", 9),
         "Cost: 1 row written; 6 values before, 1 after (5 removed)"),
    list(quote(tavik_write(cost_of("Berlin", "m5", 9), "Cost", add_missing = TRUE)),
         report("Cost", 1L, 6L, 1L, 6L, list(Markets = "m5")), "Cost", cost_of("Berlin", "m5", 9),
         "Cost: 1 row written; 6 values before, 1 after (6 removed); labels added to Markets: m5"),
    # Rows in any order; a zero written is no value.
    list(quote(tavik_write(cost_of(c("New York", "Amsterdam", "Berlin"), c("m4", "m1", "m1"),
                                   c(1.5, 0, 7)), "Cost")),
         report("Cost", 3L, 6L, 2L, 4L), "Cost",
         cost_of(c("Berlin", "New York"), c("m1", "m4"), c(7, 1.5)),
         "Cost: 3 rows written; 6 values before, 2 after (4 removed)"),
    # A zero removes its tuple; a new tuple adds one.
    list(quote(tavik_write(cost_of(c("Amsterdam", "Chicago"), "m1", c(0, 2)), "Cost",
                           replace = FALSE)),
         report("Cost", 2L, 6L, 6L, 1L), "Cost",
         cost_of(c("Amsterdam", "Berlin", "Berlin", "Chicago", "Chicago", "New York"),
                 c("m2", "m1", "m3", "m1", "m4", "m4"), c(3.75, 1.2, 4, 2, 6.125, 1.5)),
         "Cost: 2 rows written; 6 values before, 6 after (1 removed)"),
    list(quote(tavik_write(cost_of(c("Berlin", NA, "Paris"), "m1", c(1, 2, NA)), "Cost",
                           na = "drop")),
         report("Cost", 1L, 6L, 1L, 5L, dropped = 2:3), "Cost", cost_of("Berlin", "m1", 1),
         "Cost: 1 row written; 6 values before, 1 after (5 removed); 2 rows with NA left out"),
    list(quote(tavik_write(0, "Discount")), report("Discount", 1L, 1L, 0L, 1L), "Discount", 0,
         "Discount: 1 row written; 1 value before, 0 after (1 removed)"),
    list(quote(tavik_write(NA, "Discount", na = "drop")),
         report("Discount", 0L, NA_integer_, NA_integer_, 0L, dropped = 1L), "Discount", 0.05,
         "Discount: 0 rows written; ? values before, ? after (0 removed); 1 row with NA left out")
  )
  for (case in cases) {
    label <- deparse(case[[1]])
    open_project()
    result <- eval(case[[1]])
    expect_identical(result, case[[2]], label = label)
    expect_identical(tavik_read(case[[3]]), case[[4]], label = label)
    expect_identical(format(result), case[[5]], label = label)
  }
  expect_output(print(result), "Discount: 0 rows written", fixed = TRUE)
  close_project()
})

test_that("na = 'remove' removes tuples and clears scalars of every type, whatever the engine keeps", {
  cases <- list(
    # identifier, data, replace, read after, removed, after
    list("Cost", cost_of(c("Berlin", "Chicago", "Amsterdam"), c("m3", "m1", "m2"), c(NA, 7, NA)),
         FALSE, cost_of(c("Amsterdam", "Berlin", "Chicago", "Chicago", "New York"),
                        c("m1", "m1", "m1", "m4", "m4"), c(2.5, 1.2, 7, 6.125, 1.5)), 2L, 5L),
    list("Cost", cost_of(c("Berlin", "Chicago"), c("m3", "m1"), c(NA, 7)), TRUE,
         cost_of("Chicago", "m1", 7), 6L, 1L),
    list("Capacity", frame(Plants = "Berlin", Capacity = NA_integer_), FALSE,
         frame(Plants = c("Amsterdam", "New York"), Capacity = c(500L, 420L)), 1L, 2L),
    list("PlantManager", frame(Plants = c("Berlin", "Chicago"), PlantManager = c(NA, "D. Ng")),
         FALSE, frame(Plants = c("Amsterdam", "Chicago", "New York"),
                      PlantManager = c("A. de Vries", "D. Ng", "C. Miller")), 1L, 3L),
    list("PreferredPlant", frame(Markets = c("m1", "m3"), Plants = c(NA, "Chicago")), FALSE,
         frame(Markets = c("m2", "m3", "m4"), Plants = c("Amsterdam", "Chicago", "New York")),
         1L, 3L),
    list("Discount", NA_real_, FALSE, 0, 1L, 0L),
    list("Horizon", NA_integer_, TRUE, 0L, 1L, 0L),
    list("ModelName", NA_character_, TRUE, "", 1L, 0L),
    list("HubPlant", NA_character_, TRUE, NA_character_, 1L, 0L),
    list("StartYear", NA_integer_, TRUE, NA_integer_, 1L, 0L)
  )
  for (keep_zeros in c(FALSE, TRUE)) {
    for (case in cases) {
      label <- sprintf("%s (keep_zeros = %s, replace = %s)", case[[1]], keep_zeros, case[[3]])
      open_project()
      sim_switch("keep_zeros", keep_zeros)
      result <- tavik_write(case[[2]], case[[1]], replace = case[[3]], na = "remove")
      expect_identical(tavik_read(case[[1]]), case[[4]], label = label)
      expect_identical(result[c("removed", "after")], list(removed = case[[5]], after = case[[6]]),
                       label = label)
      # A scalar reads alike with or without its value: the engine's count tells.
      expect_identical(tavik_describe(case[[1]])$count, as.double(case[[6]]), label = label)
    }
  }
  # An NA label names no tuple.
  error <- expect_error(tavik_write(cost_of(NA_character_, "m1", 1), "Cost", na = "remove"),
                        class = "tavik_data_error")
  expect_identical(error[c("column", "row", "problem")],
                   list(column = "Plants", row = 1L, problem = "na"))
  expect_identical(tavik_read("Cost"), cost_before())
  close_project()
})

test_that("the keep_zeros switch makes the engine store zeros", {
  open_project()
  on.exit(close_project())
  sim_switch("keep_zeros")
  tavik_write(cost_of("Berlin", c("m1", "m2"), c(0, 1)), "Cost")
  expect_identical(tavik_read("Cost"), cost_of("Berlin", c("m1", "m2"), c(0, 1)))
})

test_that("labels written into a set are added in order, checked first and reported", {
  open_project()
  on.exit(close_project())
  result <- tavik_write(c("m7", "m1", "m5", "m7"), "Markets")
  expect_identical(tavik_read("Markets"), c("m1", "m2", "m3", "m4", "m7", "m5"))
  expect_identical(result$labels_added, list(Markets = c("m7", "m5")))
  expect_identical(result[c("rows", "before", "after", "labels_not_given")],
                   list(rows = 4L, before = 4L, after = 6L, labels_not_given = 3L))
  expect_identical(format(result), paste(
    "Markets: 4 labels given; 4 labels before, 6 after; labels added to Markets: m7, m5;",
    "3 labels of the set not given stay"))

  # A range set of element values gets its labels, then the values.
  tavik_write(frame(Plants = c("Paris", NA)), "Plants", na = "drop")
  tavik_write(frame(Markets = "m7", Plants = "Paris"), "PreferredPlant", replace = FALSE)
  expect_identical(tavik_read("PreferredPlant")$Plants, c("Berlin", "Amsterdam", "New York", "Paris"))
  expect_identical(tavik_write(2031:2030, "Years")$labels_added, list(Years = c("2031", "2030")))
  # Texts in any encoding R marks.
  zurich <- "Z\xfcrich"
  Encoding(zurich) <- "latin1"
  expect_identical(tavik_write(zurich, "Plants")$labels_added, list(Plants = "Z\u00fcrich"))
  expect_identical(tail(tavik_read("Plants"), 1), "Z\u00fcrich")
  # An index gives its set the labels.
  expect_identical(tavik_write(c("Lima", "Berlin"), "p")$labels_added, list(Plants = "Lima"))
  expect_identical(tavik_read("Years"), c(2024:2027, 2030:2031))

  # Refused before anything is added.
  years <- tavik_read("Years")
  markets <- tavik_read("Markets")
  cases <- list(
    list(quote(tavik_write(c(2040, 1073741826), "Years")), "tavik_label_error",
         list(label = "1073741826", row = 2L, reason = "integer_range")),
    list(quote(tavik_write(c("m8", ""), "Markets")), "tavik_label_error",
         list(label = "", row = 2L, reason = "empty")),
    list(quote(tavik_write(c("m8", NA), "Markets")), "tavik_data_error", list(row = 2L, problem = "na")),
    list(quote(tavik_write(c("m8", "m9"), "Markets", replace = TRUE)), "tavik_argument_error", list()),
    list(quote(tavik_write(frame(Plants = c("m8", "m9")), "Markets")), "tavik_data_error",
         list(problem = "columns")),
    list(quote(tavik_write(c(2040, 2040.5), "Years")), "tavik_data_error", list(problem = "integer")),
    list(quote(tavik_write(c("m8", bytes), "Markets")), "tavik_data_error",
         list(row = 2L, problem = "text"))
  )
  bytes <- "M\xfcller"
  Encoding(bytes) <- "bytes"
  for (case in cases) {
    label <- deparse(case[[1]])
    error <- expect_error(eval(case[[1]]), class = case[[2]])
    for (field in names(case[[3]])) {
      expect_identical(error[[field]], case[[3]][[field]], label = paste(label, field))
    }
  }
  expect_identical(tavik_read("Years"), years)
  expect_identical(tavik_read("Markets"), markets)
})

test_that("writing back the very tuples held counts a zero as removed unless the engine keeps it", {
  for (keep_zeros in c(FALSE, TRUE)) {
    label <- sprintf("keep_zeros = %s", keep_zeros)
    open_project()
    sim_switch("keep_zeros", keep_zeros)
    data <- cost_before()
    data$Cost[c(2, 4)] <- c(0, NA)
    result <- tavik_write(data, "Cost", na = "remove")
    held <- data[if (keep_zeros) -4 else -c(2, 4), ]
    rownames(held) <- NULL
    expect_identical(tavik_read("Cost"), held, label = label)
    expect_identical(result[c("before", "after", "removed")],
                     list(before = 6L, after = nrow(held), removed = 6L - nrow(held)),
                     label = label)
  }
  close_project()
})
