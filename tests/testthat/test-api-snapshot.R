test_that("a snapshot keeps data, descriptions and origin, and survives saveRDS", {
  result <- run_fresh(function(project) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), project, {
      snapshot <- tavik_snapshot(c("Cost", "Discount", "Plants", "PreferredPlant"))
      file <- tempfile(fileext = ".rds")
      saveRDS(snapshot, file)
      list(
        snapshot = snapshot,
        restored = readRDS(file),
        reads = tavik_read(c("Cost", "Discount", "Plants", "PreferredPlant")),
        cost = tavik_describe("Cost"),
        printed = capture.output(print(snapshot))
      )
    })
  }, list(project_path()))
  snapshot <- result$snapshot
  expect_s3_class(snapshot, "tavik_snapshot")
  expect_identical(snapshot$data, result$reads)
  expect_identical(snapshot$descriptions$Cost, list(
    kind = "parameter", storage = "double", sets = result$cost$sets, range = NA_character_
  ))
  expect_identical(snapshot$descriptions$PreferredPlant$range, "Plants")
  expect_identical(snapshot$project, project_path())
  expect_s3_class(snapshot$taken, "POSIXct")
  expect_identical(result$restored, snapshot)
  expect_length(result$printed, 5L)
  expect_match(result$printed[2], "Cost: parameter over Plants, Markets, 6 rows", fixed = TRUE)
  expect_match(result$printed[5], "PreferredPlant: element parameter over Markets, 3 rows",
               fixed = TRUE)
})

test_that("two snapshots diff identifier by identifier, sets by label", {
  result <- run_fresh(function(project) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), project, {
      names <- c("Cost", "Discount", "Plants")
      before <- tavik_snapshot(names)
      cost <- tavik_read("Cost")
      cost$Cost[1] <- 100
      tavik_write(cost, "Cost")
      tavik_write(data.frame(Plants = "Oslo", Markets = "m1", Cost = 1), "Cost",
                  replace = FALSE, add_missing = TRUE)
      after <- tavik_snapshot(c(names, "Demand"))
      list(before = before, diff = tavik_diff(before, after))
    })
  }, list(project_path()))
  diff <- result$diff
  expect_named(diff, c("Cost", "Discount", "Plants"))
  expect_identical(as.character(diff$Cost$change), c("changed", "added"))
  expect_identical(diff$Cost$new, c(100, 1))
  expect_identical(nrow(diff$Discount), 0L)
  expect_identical(diff$Plants$label, "Oslo")
  expect_identical(as.character(diff$Plants$change), "added")
})

test_that("a snapshot refuses repeated or empty names before reading", {
  result <- run_fresh(function(project) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), project, lapply(
      list(c("Cost", "Cost"), c("Cost", ""), character()),
      function(names) tryCatch(tavik_snapshot(names), error = function(e) class(e))
    ))
  }, list(project_path()))
  for (i in seq_along(result)) {
    expect_true("tavik_argument_error" %in% result[[i]], label = paste("case", i))
  }
})
