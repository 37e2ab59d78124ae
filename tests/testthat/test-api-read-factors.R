# Labels read as factors: levels are the set's labels in the engine's order,
# whether or not the data uses them, and codes follow that order.
factor_project <- function() {
  path <- file.path(tempdir(), "factors.tvp")
  if (!file.exists(path)) {
    text <- c(
      "set Cities = { Z\u00fcrich, Basel, Aarau, Chur }",
      "set East subset of Cities = { Chur, Z\u00fcrich }",
      "set Years subset of Integers = { 2031, 2030 }",
      "parameter Trips(Cities, Years) = {",
      "  Chur, 2030 : 1", "  Basel, 2031 : 2", "  Chur, 2031 : 3", "}",
      "parameter Load(East) = { Chur : 5 }",
      "element parameter Twin(Cities) in East = { Basel : Chur, Aarau : Z\u00fcrich }",
      "string parameter Motto(Cities) = { Aarau : \"a b\" }",
      "element parameter Capital in Cities = Basel",
      "element parameter Nowhere in Cities"
    )
    writeLines(enc2utf8(text), path, useBytes = TRUE)
  }
  path
}

read_both_forms <- function(project, names) {
  library(tavik4r)
  with_tavik_project(tavik_example_engine(), project, list(
    text = tavik_read(names),
    factors = tavik_read(names, labels = "factor"),
    sets = tavik_read(c("Cities", "East", "Years"))
  ))
}

test_that("label columns read as factors over all their set's labels, in set order", {
  names <- c("Trips", "Load", "Twin", "Motto", "Capital", "Nowhere", "Cities", "Years")
  result <- run_fresh(read_both_forms, list(factor_project(), names))
  sets <- result$sets
  levels_of <- list(
    Trips = list(Cities = sets$Cities),
    Load = list(East = sets$East),
    Twin = list(Cities = sets$Cities, East = sets$East),
    Motto = list(Cities = sets$Cities)
  )
  for (name in names(levels_of)) {
    text <- result$text[[name]]
    factors <- result$factors[[name]]
    expect_identical(names(factors), names(text), label = name)
    for (column in names(text)) {
      expected_levels <- levels_of[[name]][[column]]
      if (is.null(expected_levels)) {
        expect_identical(factors[[column]], text[[column]], label = paste(name, column))
      } else {
        expect_identical(factors[[column]], factor(text[[column]], levels = expected_levels),
                         label = paste(name, column))
      }
    }
  }
  # The engine's order, not the alphabet; a subset's order is its root's.
  expect_identical(levels(result$factors$Trips$Cities), c("Z\u00fcrich", "Basel", "Aarau", "Chur"))
  expect_identical(levels(result$factors$Load$East), c("Z\u00fcrich", "Chur"))
  expect_type(result$factors$Trips$Years, "integer")
  expect_identical(result$factors$Capital, factor("Basel", levels = sets$Cities))
  expect_identical(result$factors$Nowhere, factor(NA_character_, levels = sets$Cities))
  expect_identical(result$factors$Cities, factor(sets$Cities, levels = sets$Cities))
  expect_identical(result$factors$Years, sets$Years)
})

test_that("a factor read keeps its codes when the set grows, and writes back exactly", {
  result <- run_fresh(function(project) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), project, {
      before <- tavik_read("Trips", labels = "factor")
      changed <- before
      changed$Trips <- changed$Trips * 10
      tavik_write(changed, "Trips")
      grown <- data.frame(Cities = "Bern", Years = 2030L, Trips = 7)
      tavik_write(grown, "Trips", replace = FALSE, add_missing = TRUE)
      list(before = before, after = tavik_read("Trips", labels = "factor"),
           text = tavik_read("Trips"))
    })
  }, list(factor_project()))
  expect_identical(levels(result$after$Cities), c(levels(result$before$Cities), "Bern"))
  kept <- seq_len(nrow(result$before))
  expect_identical(as.integer(result$after$Cities[kept]), as.integer(result$before$Cities))
  sorted <- function(x) {
    x <- x[order(as.character(x$Cities), x$Years), ]
    rownames(x) <- NULL
    x
  }
  expect_identical(sorted(result$text), sorted(data.frame(
    Cities = c("Basel", "Chur", "Chur", "Bern"), Years = c(2031L, 2030L, 2031L, 2030L),
    Trips = c(20, 10, 30, 7)
  )))
  expect_identical(as.character(result$after$Cities), result$text$Cities)
})

test_that("labels must be \"character\" or \"factor\"", {
  result <- run_fresh(function(project) {
    library(tavik4r)
    with_tavik_project(tavik_example_engine(), project,
      tryCatch(tavik_read("Trips", labels = "fct"), error = function(e) class(e)))
  }, list(factor_project()))
  expect_true("tavik_argument_error" %in% result)
})
