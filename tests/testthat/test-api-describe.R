# tavik_describe() and tavik_read() on sets: what an identifier is, from the
# engine's attribute calls.

test_that("each kind of identifier describes itself", {
  open_project()
  on.exit(close_project())
  expected <- list(
    Cost = list(kind = "parameter", storage = "double", dimension = 2L,
                domain = c("p", "Markets"), sets = c("Plants", "Markets"), count = 6),
    Capacity = list(kind = "parameter", storage = "integer", dimension = 1L, count = 3),
    Demand = list(sets = c("Markets", "Years"), roots = c("Markets", "Integers"),
                  integer_sets = c(FALSE, TRUE)),
    PreferredPlant = list(kind = "element parameter", storage = "element", range = "Plants",
                          integer_range = FALSE, columns = c("Markets", "Plants")),
    PlantManager = list(kind = "string parameter", storage = "string"),
    Shipment = list(kind = "variable", count = 0),
    `Plant::Area::Stock` = list(name = "Stock", full_name = "Plant::Area::Stock",
                                columns = c("Plants", "Stock")),
    Discount = list(kind = "parameter", dimension = 0L, columns = character(), range = NA_character_),
    StartYear = list(kind = "element parameter", range = "Years", integer_range = TRUE),
    Plants = list(kind = "set", storage = NA_character_, roots = "Plants", count = 4),
    Years = list(kind = "set", roots = "Integers", integer_sets = TRUE),
    CoastalPlants = list(kind = "set", sets = "CoastalPlants", roots = "Plants", count = 2),
    p = list(kind = "index", sets = "Plants", count = 4)
  )
  for (id in names(expected)) {
    description <- tavik_describe(id)
    expect_s3_class(description, "tavik_description")
    expect_identical(description[names(expected[[id]])], expected[[id]], label = id)
  }
  several <- tavik_describe(c("Cost", "Years"))
  expect_named(several, c("Cost", "Years"))
  expect_identical(several$Years, tavik_describe("Years"))
})

test_that("the columns of a description are those tavik_read gives", {
  open_project(extra_project())
  on.exit(close_project())
  for (id in c("Distance", "Depth", "Weight", "Population", "Small")) {
    expect_identical(tavik_describe(id)$columns, names(tavik_read(id)), label = id)
  }
})

test_that("a description prints what a user asks first", {
  open_project()
  on.exit(close_project())
  cost <- capture.output(print(tavik_describe("Cost")))
  expect_identical(cost[[1]], "<tavik parameter> Cost")
  expect_match(cost, "double, 6 stored", all = FALSE, fixed = TRUE)
  expect_match(cost, "columns:  Plants, Markets, Cost", all = FALSE, fixed = TRUE)
  years <- capture.output(print(tavik_describe("Years")))
  expect_match(years, "elements: 4 (integers)", all = FALSE, fixed = TRUE)
})

test_that("sets and indices read as their labels", {
  open_project()
  on.exit(close_project())
  expect_identical(tavik_read("Plants"), c("Amsterdam", "Berlin", "Chicago", "New York"))
  expect_identical(tavik_read("Years"), 2024:2027)
  expect_identical(tavik_read("CoastalPlants"), c("Amsterdam", "New York"))
  expect_identical(tavik_read("p"), tavik_read("Plants"))
  expect_identical(tavik_read(c("Markets", "Discount")), list(Markets = paste0("m", 1:4),
                                                               Discount = 0.05))
  tavik_write(data.frame(Plants = "Paris", Capacity = 1L), "Capacity", add_missing = TRUE,
              replace = FALSE)
  expect_identical(tail(tavik_read("Plants"), 1), "Paris")
})

test_that("unknown names and engine refusals are classed errors", {
  open_project()
  on.exit(close_project())
  for (call in list(quote(tavik_describe("Nope")), quote(tavik_read(c("Cost", "Nope"))))) {
    label <- deparse(call)
    error <- condition_of(eval(call))
    if (expect_raised(error, "tavik_unknown_identifier", label)) {
      expect_identical(error[c("identifier", "code")], list(identifier = "Nope", code = 5L),
                       label = label)
      expect_match(conditionMessage(error), "'Nope': the engine gives no handle for it \\(engine error 5: unknown identifier 'Nope'\\)",
                   label = label)
    }
  }
  sim_fault("TavikValueResetHandle", nth = 1L, code = 7L, text = "reset refused")
  error <- expect_error(tavik_read("Cost"), class = "tavik_engine_error")
  expect_identical(error[c("code", "text", "restored")],
                   list(code = 7L, text = "reset refused", restored = FALSE))
  expect_match(conditionMessage(error), "The engine refused to read 'Cost'")
})

test_that("descriptions become a table of one row per identifier", {
  open_project()
  on.exit(close_project())
  ids <- c("Cost", "Discount", "PreferredPlant", "PlantManager", "Capacity",
           "Plant::Area::Stock", "Plants", "Years", "p")
  expected <- data.frame(
    name = c("Cost", "Discount", "PreferredPlant", "PlantManager", "Capacity",
             "Plant::Area::Stock", "Plants", "Years", "p"),
    kind = c("parameter", "parameter", "element parameter", "string parameter", "parameter",
             "parameter", "set", "set", "index"),
    storage = c("double", "double", "element", "string", "integer", "double", NA, NA, NA),
    dimension = c(2L, 0L, 1L, 1L, 1L, 1L, 1L, 1L, 1L),
    sets = c("Plants, Markets", "", "Markets", "Plants", "Plants", "Plants", "Plants", "Years",
             "Plants"),
    range = c(NA, NA, "Plants", NA, NA, NA, NA, NA, NA),
    count = c(6, 1, 3, 3, 3, 2, 4, 4, 4),
    stringsAsFactors = FALSE
  )
  expect_identical(as.data.frame(tavik_describe(ids)), expected)
  for (i in seq_along(ids)) {
    expect_identical(as.data.frame(tavik_describe(ids[[i]])),
                     `row.names<-`(expected[i, ], NULL), label = ids[[i]])
  }
  expect_identical(row.names(as.data.frame(tavik_describe(ids), row.names = ids)), ids)

  sim_fault("TavikValueCard", nth = 0L)
  unknown <- as.data.frame(tavik_describe(c("Discount", "Plants")))
  expect_identical(unknown$count, c(NA_real_, NA_real_))
})

test_that("several descriptions stay a list named by the identifiers", {
  open_project()
  on.exit(close_project())
  several <- tavik_describe(c("Cost", "Years", "Discount"))
  expect_s3_class(several, "tavik_descriptions")
  expect_type(several, "list")
  expect_named(several, c("Cost", "Years", "Discount"))
  expect_identical(several[["Years"]], tavik_describe("Years"))
  expect_identical(several$Discount, tavik_describe("Discount"))
  expect_identical(lapply(several, `[[`, "kind"),
                   list(Cost = "parameter", Years = "set", Discount = "parameter"))
  part <- several[c("Discount", "Cost")]
  expect_s3_class(part, "tavik_descriptions")
  expect_identical(unclass(part), unclass(several)[c("Discount", "Cost")])
})

test_that("several descriptions print as a table whose counts read alike", {
  path <- file.path(tempdir(), "counts.tvp")
  writeLines(c(
    "set A = { a1..a1000 }",
    "set B = { b1..b1000 }",
    "set C = { c1..c100373 }",
    "index i in A",
    "parameter Full(i, B)",
    "generate Full density=1 seed=1",
    "element parameter Pick(A) in C = { a1 : c7 }",
    "parameter Rate = 0.5"
  ), path)
  open_project(path)
  on.exit(close_project())
  expect_identical(capture.output(print(tavik_describe(c("Full", "C", "Pick", "i", "Rate")))), c(
    "<tavik descriptions> 5 identifiers",
    "name  kind               storage  dimension  sets  range      count",
    "Full  parameter          double           2  A, B  -      1,000,000",
    "C     set                -                1  C     -        100,373",
    "Pick  element parameter  element          1  A     C              1",
    "i     index              -                1  A     -          1,000",
    "Rate  parameter          double           0  -     -              1"
  ))
  expect_match(capture.output(print(tavik_describe("Full"))), "double, 1,000,000 stored",
               all = FALSE, fixed = TRUE)
  sim_fault("TavikValueCard", nth = 1L)
  expect_identical(capture.output(print(tavik_describe(c("Rate", "Full", "Pick")))), c(
    "<tavik descriptions> 3 identifiers",
    "name  kind               storage  dimension  sets  range      count",
    "Rate  parameter          double           0  -     -              -",
    "Full  parameter          double           2  A, B  -      1,000,000",
    "Pick  element parameter  element          1  A     C              1"
  ))
})
