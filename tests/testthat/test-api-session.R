test_that("the R functions leave R's random numbers alone", {
  result <- run_fresh(function() {
    library(tavik4r)
    session <- function() {
      tavik_library_loads(tavik_example_engine())
      tavik_load(tavik_example_engine())
      tavik_open(tavik_example_project())
      tavik_describe("Cost")
      tavik_write(tavik_read("Cost"), "Cost")
      tavik_write(0.25, "Discount")
      tavik_read("Plants")
      tavik_close()
      with_tavik_project(tavik_example_engine(), tavik_example_project(), tavik_read("Discount"))
    }
    session()
    created <- exists(".Random.seed", envir = globalenv(), inherits = FALSE)
    set.seed(42)
    before <- get(".Random.seed", envir = globalenv())
    session()
    list(created = created, unchanged = identical(before, get(".Random.seed", envir = globalenv())))
  })
  expect_false(result$created)
  expect_true(result$unchanged)
})
