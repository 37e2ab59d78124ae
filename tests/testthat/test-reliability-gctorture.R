# The paths where compiled code holds R objects across allocations: reads
# and writes of each identifier kind (double, integer, an integer-set
# dimension, string and element values, scalars), writes that convert R
# data on the way, and refused writes. Each call must give under gctorture
# what it gives without. A small set on purpose: every allocation collects,
# and CI runs it under AddressSanitizer.

frame <- function(...) data.frame(..., check.names = FALSE)

test_that("every identifier kind reads the same under gctorture", {
  skip_unless_gc_torture()
  open_project()
  ids <- c("Cost", "Capacity", "Demand", "PreferredPlant", "PlantManager",
           "Plant::Area::Stock", "Discount", "Horizon", "ModelName", "HubPlant",
           "StartYear")
  plain <- lapply(ids, get_data)
  expect_identical(with_gc_torture(lapply(ids, get_data)), plain)

  open_project(extra_project())
  ids <- c("Distance", "Depth", "Weight", "Population")
  plain <- lapply(ids, get_data)
  expect_identical(with_gc_torture(lapply(ids, get_data)), plain)
})

test_that("writes of every identifier kind, converting R data, are the same under gctorture", {
  skip_unless_gc_torture()
  cases <- list(
    list("Cost", frame(Plants = c("Berlin", "Chicago"), Markets = "m2", Cost = c(1.5, 2))),
    list("PlantManager",
         frame(Plants = factor(c("Berlin", "Chicago")), PlantManager = factor(c("x", NA)))),
    list("PlantManager", frame(Plants = "Berlin", PlantManager = 1.5)),
    list("Capacity", frame(Plants = c("Berlin", "Chicago"), Capacity = c(2.9, -2.9))),
    list("Capacity", frame(Plants = "Berlin", Capacity = TRUE)),
    list("Demand", frame(Markets = factor("m1"), Years = 2025.9, Demand = 1L)),
    list("PreferredPlant", frame(Markets = "m2", Plants = factor("Chicago"))),
    # Objects that become a data frame through as.data.frame.
    list("Capacity", list(a = "Chicago", b = 9L)),
    list("PlantManager", matrix(c("Berlin", "x"), 1)),
    # The scalar road.
    list("Discount", 3.5),
    list("Horizon", 7.9),
    list("ModelName", 12),
    list("HubPlant", factor("Chicago")),
    list("StartYear", 2026)
  )
  # Only the write is tortured: the reads have a test of their own.
  write_and_read <- function(identifier, data, mode = 0L, torture = FALSE) {
    open_project()
    if (torture) with_gc_torture(set_data(data, identifier, mode)) else set_data(data, identifier, mode)
    get_data(identifier)
  }
  for (case in cases) {
    label <- paste(case[[1]], "<-", paste(deparse(case[[2]]), collapse = ""))
    tortured <- tryCatch(write_and_read(case[[1]], case[[2]], torture = TRUE), error = identity)
    plain <- tryCatch(write_and_read(case[[1]], case[[2]]), error = identity)
    expect_not_raised(tortured, paste(label, "under gctorture"))
    expect_not_raised(plain, label)
    expect_identical(tortured, plain, label = label)
  }
  # A new label added to its set on the way.
  paris <- frame(Plants = "Paris", Capacity = 1L)
  expect_identical(write_and_read("Capacity", paris, 1L, torture = TRUE),
                   write_and_read("Capacity", paris, 1L))
})

test_that("refused writes under gctorture fail alike and leave the data as it was", {
  skip_unless_gc_torture()
  open_project()
  cost <- get_data("Cost")
  refused <- list(
    new.env(),
    frame(Plants = "Berlin", Markets = "m1", Cost = I(list(1))),
    frame(Plants = c("Berlin", "Paris"), Markets = "m1", Cost = 1:2)
  )
  for (data in refused) {
    label <- paste(deparse(data), collapse = "")
    plain <- condition_of(set_data(data, "Cost"))
    tortured <- with_gc_torture(condition_of(set_data(data, "Cost")))
    if (expect_raised(plain, "error", label) &&
        expect_raised(tortured, class(plain), paste(label, "under gctorture"))) {
      expect_identical(conditionMessage(tortured), conditionMessage(plain), label = label)
    }
  }
  expect_identical(get_data("Cost"), cost)
})

test_that("the write routine's reports and fault records are the same under gctorture", {
  skip_unless_gc_torture()
  write_routine <- function(data, identifier, mode = 1L, replace = 1L, last = FALSE,
                            remove = NULL) {
    .Call("tavik4r_WriteData", data, identifier, mode, replace,
          list(last = last, remove = remove), PACKAGE = "tavik4r")
  }
  add_labels <- function(set, labels) .Call("tavik4r_AddLabels", set, labels, PACKAGE = "tavik4r")
  cases <- list(
    # A report with labels added, and one with a tuple removed by NA.
    quote(write_routine(frame(Plants = c("Paris", "Rome"), Markets = "m5", Cost = 1:2), "Cost")),
    quote(write_routine(frame(Plants = "Berlin", Markets = "m1", Cost = NA_real_), "Cost",
                        replace = 0L, remove = TRUE)),
    # Fault records: a tuple twice, a label the engine can't take, labels into a set.
    quote(write_routine(frame(Plants = c("Berlin", "Berlin"), Markets = "m1", Cost = 1:2), "Cost")),
    quote(write_routine(frame(Markets = "m1", Years = c(2031L, 1073741826L), Demand = 1), "Demand")),
    quote(add_labels("Markets", c("m7", "m1", ""))),
    quote(add_labels("Years", c(2040L, 2041L)))
  )
  for (case in cases) {
    open_project()
    plain <- eval(case)
    open_project()
    expect_identical(with_gc_torture(eval(case)), plain, label = deparse(case))
  }
  # A refusal midway names the labels left behind.
  refusal <- function() {
    open_project()
    sim_fault("TavikSetAddElementRecursiveW", nth = 2L)
    write_routine(frame(Plants = c("Paris", "Rome"), Markets = "m1", Cost = 1:2), "Cost")
  }
  plain <- refusal()
  expect_identical(plain$added_labels, "Paris")
  expect_identical(with_gc_torture(refusal()), plain)
})

test_that("a write and a read with a progress bar give the same under gctorture", {
  skip_unless_gc_torture()
  # Shown from the first batch: cli's code runs at the checkpoints and as
  # the bar ends, while the result is being made.
  old <- options(cli.progress_show_after = 0, cli.dynamic = FALSE)
  on.exit(options(old), add = TRUE)
  transfer <- function() {
    open_project(extra_project())
    data <- get_data("Small")
    data$Small <- data$Small + 1
    report <- .Call("tavik4r_WriteData", data, "Small", 0L, 1L, list(last = FALSE, remove = NULL),
                    PACKAGE = "tavik4r")
    list(report = report, read = .Call("tavik4r_ReadData", "Small", FALSE, PACKAGE = "tavik4r"))
  }
  quiet <- function(expr) suppressMessages(expr)
  plain <- quiet(transfer())
  expect_identical(plain$report$rows, nrow(plain$read))
  expect_identical(quiet(with_gc_torture(transfer())), plain)
})

close_project()
