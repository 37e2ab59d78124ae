# Several identifiers written together, and snapshots written back: all or
# nothing, checked with full reads.
many_names <- c("Cost", "Demand", "Discount", "PreferredPlant")

test_that("several identifiers are written together and each is reported", {
  result <- run_fresh(function(names) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      data <- tavik_read(names)
      data$Cost$Cost <- data$Cost$Cost * 2
      data$Demand <- data$Demand[1:2, ]
      data$Discount <- 0.5
      data$PreferredPlant$Plants[1] <- "Chicago"
      reports <- withVisible(tavik_write(data))
      list(data = data, reports = reports, after = tavik_read(names),
           printed = capture.output(print(reports$value)))
    })
  }, list(many_names))
  expect_false(result$reports$visible)
  reports <- result$reports$value
  expect_s3_class(reports, "tavik_write_reports")
  expect_named(reports, many_names)
  expect_identical(reports$Demand$removed, 3L)
  expect_identical(result$after, result$data)
  expect_length(result$printed, 4L)
})

test_that("an engine refusal puts back every identifier the call wrote", {
  result <- run_fresh(function(names) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      before <- tavik_read(names)
      data <- before
      data$Cost$Cost <- data$Cost$Cost + 1
      data$Demand$Demand <- data$Demand$Demand + 1
      data$Discount <- 0.25
      data$PreferredPlant$Plants <- "Berlin"
      # The first two identifiers are written, then the engine refuses the
      # scalar's assignment: count the assignments the first two take.
      sim_reset()
      tavik_write(data[1:2])
      assignments <- sim_calls("ValueAssignW")
      tavik_write(before[1:2])
      sim_reset()
      sim_fault("ValueAssignW", nth = assignments + 1L, code = 42L, text = "disk full")
      error <- tryCatch(tavik_write(data), error = function(e) e)
      sim_reset()
      list(before = before, after = tavik_read(names), error = error)
    })
  }, list(many_names))
  error <- result$error
  expect_s3_class(error, "tavik_engine_error")
  expect_identical(error$identifier, "Discount")
  expect_true(error$restored)
  expect_identical(error$code, 42L)
  expect_setequal(error$written, c("Cost", "Demand"))
  expect_match(conditionMessage(error), "as they were: Cost, Demand", fixed = TRUE)
  expect_identical(result$after, result$before)
})

test_that("bad data in any frame is found before anything is written", {
  result <- run_fresh(function(names) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      before <- tavik_read(names)
      data <- before
      data$Cost$Cost <- data$Cost$Cost + 1
      data$Demand$Demand[2] <- NA
      list(before = before, error = tryCatch(tavik_write(data), error = function(e) e),
           calls = sim_calls("ValueAssignW"), after = tavik_read(names))
    })
  }, list(many_names))
  expect_s3_class(result$error, "tavik_data_error")
  expect_identical(result$error$column, "Demand")
  expect_identical(result$calls, 0)
  expect_identical(result$after, result$before)
})

test_that("a list of several identifiers' data is refused when it can't be one write", {
  result <- run_fresh(function() {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      cost <- tavik_read("Cost")
      cases <- list(
        with_identifier = function() tavik_write(list(Cost = cost), "Cost"),
        no_names = function() tavik_write(list(cost)),
        repeated = function() tavik_write(list(Cost = cost, Cost = cost)),
        empty_name = function() tavik_write(structure(list(cost, 1), names = c("Cost", ""))),
        a_set = function() tavik_write(list(Cost = cost, Plants = "Oslo")),
        not_a_frame = function() tavik_write(list(Cost = list(1, 2)))
      )
      lapply(cases, function(f) tryCatch({ f(); "written" }, error = function(e) class(e)))
    })
  })
  for (name in names(result)) {
    expect_true("tavik_argument_error" %in% result[[name]], label = name)
  }
})

test_that("a snapshot is written back whole, also into a project opened later", {
  result <- run_fresh(function(names) {
    library(tavik4r)
    project <- file.path(tempdir(), "scenario.tvp")
    file.copy(tavik_example_project(), project)
    file <- tempfile(fileext = ".rds")
    variant <- with_tavik_project(tavik_example_engine(), project, {
      data <- tavik_read(names)
      data$Cost$Cost <- data$Cost$Cost * 3
      data$Discount <- 0.125
      tavik_write(data)
      saveRDS(tavik_snapshot(c(names, "Plants")), file)
      tavik_read(names)
    })
    # A later session: the project as it is on disk, the variant from file.
    with_tavik_project(tavik_example_engine(), project, {
      base <- tavik_read(names)
      reports <- tavik_write(readRDS(file))
      list(base = base, variant = variant, after = tavik_read(names), reports = names(reports))
    })
  }, list(many_names))
  expect_false(identical(result$base, result$variant))
  expect_identical(result$after, result$variant)
  expect_identical(result$reports, many_names)
})

test_that("a snapshot that no longer fits is refused before anything is written", {
  result <- run_fresh(function() {
    library(tavik4r)
    project <- file.path(tempdir(), "other.tvp")
    writeLines(c(
      "set Plants = { Berlin }", "set Markets = { m1 }",
      "parameter Cost(Markets, Plants) = { m1, Berlin : 1 }",
      "parameter Discount = 0.5"
    ), project)
    snapshot <- with_tavik_project(tavik_example_engine(), tavik_example_project(),
                                   tavik_snapshot(c("Discount", "Cost")))
    lost_label <- with_tavik_project(tavik_example_engine(), tavik_example_project(),
                                     tavik_snapshot(c("Discount", "Plants")))
    with_tavik_project(tavik_example_engine(), project, list(
      other_sets = tryCatch(tavik_write(snapshot), error = function(e) e),
      lost_label = tryCatch(tavik_write(lost_label), error = function(e) e),
      discount = tavik_read("Discount")
    ))
  })
  expect_s3_class(result$other_sets, "tavik_argument_error")
  expect_match(conditionMessage(result$other_sets), "'Cost' was a parameter over Plants, Markets")
  expect_s3_class(result$lost_label, "tavik_argument_error")
  expect_match(conditionMessage(result$lost_label), "The set Plants of the snapshot had 'Amsterdam'")
  expect_identical(result$discount, 0.5)
})

test_that("a refusal at any engine call of the second write puts the first back", {
  result <- run_fresh(function() {
    library(tavik4r)
    entries <- c(
      "TavikAttributeNameW", "TavikValueCard", "TavikAttributeDimension",
      "TavikValueResetHandle", "TavikValueNextW", "TavikIdentifierHandleCreateW",
      "TavikAttributeDeclarationDomain", "TavikSetOrdinalToElement", "TavikSetElementToNameW",
      "TavikAttributeRootDomain", "TavikAttributeStorage", "TavikAttributeType",
      "TavikIdentifierHandleDelete", "TavikAttributeElementRange", "TavikValueRetrieveW",
      "TavikValueAssignW", "TavikIdentifierEmpty", "TavikSetAddElementRecursiveW"
    )
    names <- c("Cost", "Demand")
    tavik_load_and_open(tavik_example_engine(), tavik_example_project())
    before <- tavik_read(names)
    data <- before
    data$Cost$Cost <- data$Cost$Cost + 1
    data$Demand <- rbind(data$Demand[-1, ], data.frame(Markets = "m9", Years = 2031L, Demand = 5))
    rownames(data$Demand) <- NULL
    calls <- function() vapply(entries, sim_calls, numeric(1))
    # The calls of the whole write, and of the first identifier's alone.
    sim_reset()
    tavik_write(data, add_missing = TRUE)
    all <- calls()
    tavik_close()
    tavik_open(tavik_example_project())
    sim_reset()
    tavik_write(data["Cost"], add_missing = TRUE)
    first <- calls()
    tavik_close()
    outcomes <- list()
    for (entry in entries) {
      for (nth in seq_len(all[[entry]] - first[[entry]]) + first[[entry]]) {
        tavik_open(tavik_example_project())
        sim_reset()
        sim_fault(entry, nth = nth, code = 77L, text = "injected")
        error <- tryCatch({ tavik_write(data, add_missing = TRUE); NULL },
                          error = function(e) e)
        sim_reset()
        after <- tavik_read(names)
        outcomes[[sprintf("%s #%d", entry, nth)]] <- list(
          error = if (!is.null(error)) class(error)[[1]],
          restored = error$restored,
          # A refusal leaves both as they were; a call whose refusal did
          # not matter leaves both written.
          whole = identical(after, if (is.null(error)) data else before)
        )
        tavik_close()
      }
    }
    outcomes
  })
  expect_gt(length(result), 10L)
  for (name in names(result)) {
    expect_true(result[[name]]$whole, label = name)
  }
})

test_that("a refusal puts back NA and NaN numbers as they were, not as removed tuples", {
  # An engine holds NaN, and an integer R reads as NA; the entry point
  # writes them as they are.
  result <- run_fresh(function() {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      cost <- tavik_read("Cost")
      cost$Cost[1:2] <- c(NA, NaN)
      .Call("tavik4r_SetData", cost, "Cost", 0L, PACKAGE = "tavik4r")
      capacity <- tavik_read("Capacity")
      capacity$Capacity[1] <- NA_integer_
      .Call("tavik4r_SetData", capacity, "Capacity", 0L, PACKAGE = "tavik4r")
      names <- c("Cost", "Capacity", "Discount")
      before <- tavik_read(names)
      data <- before
      data$Cost <- data$Cost[-(1:2), ]
      data$Capacity <- data$Capacity[-1, ]
      data$Discount <- 0.25
      sim_reset()
      sim_fault("ValueAssignW", nth = nrow(data$Cost) + nrow(data$Capacity) + 1L,
                code = 42L, text = "disk full")
      error <- tryCatch(tavik_write(data), error = function(e) e)
      sim_reset()
      list(before = before, after = tavik_read(names), error = error)
    })
  })
  expect_s3_class(result$error, "tavik_engine_error")
  expect_true(result$error$restored)
  expect_true(is.na(result$before$Cost$Cost[1]) && !is.nan(result$before$Cost$Cost[1]))
  expect_true(is.nan(result$before$Cost$Cost[2]))
  expect_identical(result$before$Capacity$Capacity[1], NA_integer_)
  expect_identical(result$after, result$before)
})

test_that("a snapshot holding NA and NaN numbers is written back as it was", {
  result <- run_fresh(function() {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), tavik_example_project(), {
      cost <- tavik_read("Cost")
      cost$Cost[1:2] <- c(NA, NaN)
      .Call("tavik4r_SetData", cost, "Cost", 0L, PACKAGE = "tavik4r")
      base <- tavik_snapshot(c("Cost", "Discount"))
      tavik_write(list(Cost = cost[-(1:2), ], Discount = 0.5))
      tavik_write(base)
      list(base = base$data, after = tavik_read(c("Cost", "Discount")))
    })
  })
  expect_true(is.nan(result$base$Cost$Cost[2]))
  expect_identical(result$after, result$base)
})
