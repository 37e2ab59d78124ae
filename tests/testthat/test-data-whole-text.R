# Texts longer than the first buffer are read again whole; a refusal of
# that second read is the engine's error, never a text cut short.
test_that("a refused second read of a long label or value is an engine error", {
  result <- run_fresh(function() {
    library(tavik4r)
    long <- strrep("x", 400)
    project <- file.path(tempdir(), "long.tvp")
    writeLines(c(
      sprintf("set Long = { %s, b }", long),
      sprintf("string parameter Note(Long) = { b : \"%s\" }", strrep("y", 400))
    ), project)
    attempt <- function(entry, nth, read) {
      tavik_load_and_open(tavik_example_engine(), project)
      on.exit(tavik_unload())
      sim_reset()
      sim_fault(entry, nth = nth, code = 77L, text = "second read refused")
      tryCatch(read(), error = function(e) e)
    }
    list(
      whole = with_tavik_project(tavik_example_engine(), project,
                                 tavik_read(c("Long", "Note"))),
      label = attempt("TavikSetElementToNameW", 2L, function() tavik_read("Long")),
      value = attempt("TavikValueRetrieveW", 1L, function() tavik_read("Note"))
    )
  })
  expect_identical(result$whole$Long, c(strrep("x", 400), "b"))
  expect_identical(result$whole$Note$Note, strrep("y", 400))
  for (name in c("label", "value")) {
    error <- result[[name]]
    expect_s3_class(error, "tavik_engine_error")
    expect_identical(error$code, 77L, label = name)
  }
})
