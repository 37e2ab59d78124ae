test_that("without an engine or project the functions say what to call first", {
  result <- run_fresh(function() {
    library(tavik4r)
    class_of <- function(expr) tryCatch({ expr; "no error" }, error = function(e) class(e))
    list(
      open = class_of(tavik_open(tavik_example_project())),
      read = class_of(tavik_read("Discount")),
      write = class_of(tavik_write(0.5, "Discount")),
      close = withVisible(tavik_close()),
      after_load = {
        tavik_load(tavik_example_engine())
        class_of(tavik_read("Discount"))
      }
    )
  })
  expect_equal(result$open, c("tavik_no_engine", "tavik_error", "error", "condition"))
  expect_equal(result$read, c("tavik_no_project", "tavik_error", "error", "condition"))
  expect_equal(result$write, result$read)
  expect_equal(result$after_load, result$read)
  expect_equal(result$close, list(value = FALSE, visible = FALSE))
})

test_that("a project that is missing or unreadable gives tavik_project_error", {
  result <- run_fresh(function() {
    library(tavik4r)
    damaged <- tempfile(fileext = ".tvk")
    writeLines(c("set A = { a }", "parameter X(A) = {", "  a : many", "}"), damaged)
    tavik_load(tavik_example_engine())
    catch <- function(expr) tryCatch(expr, error = function(e) e)
    list(
      missing = catch(tavik_open(file.path(tempdir(), "none.tvk"))),
      damaged = catch(tavik_open(damaged)),
      both_missing = catch(tavik_load_and_open(tavik_example_engine(), "none.tvk"))
    )
  })
  expect_s3_class(result$missing, c("tavik_project_not_found", "tavik_project_error", "tavik_error"))
  expect_match(conditionMessage(result$missing), "tavik_example_project()", fixed = TRUE)
  expect_s3_class(result$damaged, c("tavik_project_error", "tavik_error"))
  expect_match(conditionMessage(result$damaged), "could not open the project")
  # The engine's own reason: file, line and what is wrong there.
  expect_match(conditionMessage(result$damaged), ":3: 'many' is not a number", fixed = TRUE)
  expect_identical(result$damaged$code, 2L)
  expect_match(result$damaged$text, "'many' is not a number", fixed = TRUE)
  expect_s3_class(result$both_missing, "tavik_project_not_found")
})

test_that("loading or opening over an open project refuses and keeps what was written", {
  result <- run_fresh(function() {
    library(tavik4r)
    engine <- tavik_example_engine()
    project <- tavik_example_project()
    tavik_load_and_open(engine, project)
    tavik_write(0.5, "Discount")
    tavik_write(data.frame(Plants = "Chicago", Markets = "m1", Cost = 7.25), "Cost")
    catch <- function(expr) tryCatch(expr, error = function(e) e)
    refused <- list(
      open = catch(tavik_open(project)),
      load = catch(tavik_load(engine)),
      load_and_open = catch(tavik_load_and_open(engine, project))
    )
    list(refused = refused, project = normalizePath(project),
         discount = tavik_read("Discount"), cost = tavik_read("Cost"),
         first = withVisible(tavik_close()), second = withVisible(tavik_close()))
  })
  for (call in names(result$refused)) {
    error <- result$refused[[call]]
    expect_s3_class(error, c("tavik_project_already_open", "tavik_error"))
    expect_identical(error$path, result$project, label = call)
    expect_match(conditionMessage(error), result$project, fixed = TRUE, label = call)
    expect_match(conditionMessage(error), "tavik_close() first", fixed = TRUE, label = call)
  }
  expect_identical(result$discount, 0.5)
  expect_identical(result$cost, data.frame(Plants = "Chicago", Markets = "m1", Cost = 7.25))
  expect_equal(result$first, list(value = TRUE, visible = FALSE))
  expect_equal(result$second, list(value = FALSE, visible = FALSE))
})

test_that("a close the engine refuses is an error with a way on, and tavik_unload releases", {
  result <- run_fresh(function() {
    library(tavik4r)
    project <- normalizePath(tavik_example_project())
    tavik_load_and_open(tavik_example_engine(), project)
    sim_switch("close_fails")
    catch <- function(expr) tryCatch(expr, error = function(e) e)
    refused <- catch(tavik_close())
    again <- catch(tavik_close())
    still_open <- tavik4r:::project_open()
    # The test controls hold the engine library too; let go of it, so that
    # the release below unmaps it and the engine forgets the project.
    dyn.unload(sim_engine_load()[["path"]])
    said <- NULL
    released <- withCallingHandlers(withVisible(tavik_unload()), message = function(m) {
      said <<- conditionMessage(m)
      invokeRestart("muffleMessage")
    })
    after <- tavik4r:::engine_state()
    tavik_load_and_open(tavik_example_engine(), project)
    closing <- NULL
    closed_first <- withCallingHandlers(tavik_unload(), message = function(m) {
      closing <<- conditionMessage(m)
      invokeRestart("muffleMessage")
    })
    list(project = project, refused = refused, again = again, still_open = still_open,
         released = released, said = said, after = after, closing = closing,
         closed_first = closed_first, nothing = withVisible(tavik_unload()),
         reloaded = { tavik_load_and_open(tavik_example_engine(), project); tavik_read("Discount") })
  })
  expect_s3_class(result$refused, c("tavik_close_refused", "tavik_project_error", "tavik_error"))
  expect_match(conditionMessage(result$refused), result$project, fixed = TRUE)
  expect_match(conditionMessage(result$refused), "tavik_close() again, or call tavik_unload()",
               fixed = TRUE)
  expect_false(grepl("tavik_load()", conditionMessage(result$refused), fixed = TRUE))
  expect_s3_class(result$again, "tavik_close_refused")
  expect_true(result$still_open)
  expect_equal(result$released, list(value = TRUE, visible = FALSE))
  expect_match(result$said, "Released the engine library", fixed = TRUE)
  expect_match(result$said, sprintf("refused to close the open project '%s'", result$project),
               fixed = TRUE)
  expect_equal(unname(result$after), c(FALSE, FALSE))
  expect_match(result$closing, "The engine closed the open project", fixed = TRUE)
  expect_true(result$closed_first)
  expect_equal(result$nothing, list(value = FALSE, visible = FALSE))
  expect_length(result$reloaded, 1)
})
