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

test_that("a forked child can't reach the parent's engine, and the parent keeps it", {
  skip_on_os("windows")
  result <- run_fresh(function() {
    library(tavik4r)
    tavik_load_and_open(tavik_example_engine(), tavik_example_project())
    tavik_write(data.frame(Plants = c("Berlin", "Chicago"), Capacity = c(11L, 22L)), "Capacity")
    sim_reset()
    child <- parallel::mcparallel({
      catch <- function(expr) tryCatch({ expr; "no error" }, error = function(e) e)
      entry <- function(name, ...) .Call(name, ..., PACKAGE = "tavik4r")
      project <- tavik_example_project()
      calls <- list(
        read = catch(tavik_read("Capacity")),
        write = catch(tavik_write(0.5, "Discount")),
        describe = catch(tavik_describe("Cost")),
        close = catch(tavik_close()),
        open = catch(tavik_open(project)),
        load = catch(tavik_load(tavik_example_engine())),
        load_and_open = catch(tavik_load_and_open(tavik_example_engine(), project)),
        scoped = catch(with_tavik_project(tavik_example_engine(), project, "ran")),
        unload = catch(tavik_unload())
      )
      entries <- list(
        get = catch(entry("tavik4r_GetData", "Capacity")),
        set = catch(entry("tavik4r_SetData", 0.5, "Discount", 0L)),
        close = catch(entry("tavik4r_CloseProject")),
        load = catch(entry("tavik4r_LoadTavik", tavik_example_engine()))
      )
      # Unloading the package in the child gives nothing of the parent's back.
      unloadNamespace("tavik4r")
      list(calls = calls, entries = entries,
           counters = c(closed = sim_counter("projects_closed"),
                        deleted = sim_counter("handles_deleted"),
                        engine_calls = sim_calls("ProjectClose") + sim_calls("ValueAssignW")))
    })
    in_child <- parallel::mccollect(child)[[1]]
    list(child = in_child, parent_pid = Sys.getpid(),
         capacity = tavik_read("Capacity"), closed = tavik_close())
  })
  child <- result$child
  expect_true(is.list(child), label = "the child returned its results")
  for (call in names(child$calls)) {
    error <- child$calls[[call]]
    expect_true(inherits(error, "tavik_forked_process") && inherits(error, "tavik_error"),
                label = paste(call, "raises tavik_forked_process"))
    expect_identical(if (is.list(error)) error$parent, as.double(result$parent_pid), label = call)
  }
  said <- function(x) if (inherits(x, "condition")) conditionMessage(x) else paste(x)
  expect_match(said(child$calls$read), "PSOCK or multisession", fixed = TRUE)
  for (call in names(child$entries)) {
    error <- child$entries[[call]]
    expect_true(inherits(error, "error") && !inherits(error, "tavik_error"),
                label = paste("entry point", call, "raises a plain R error"))
    expect_match(said(error), "forked process", fixed = TRUE, label = call)
  }
  expect_equal(child$counters, c(closed = 0, deleted = 0, engine_calls = 0))
  expect_identical(result$capacity, data.frame(Plants = c("Berlin", "Chicago"), Capacity = c(11L, 22L)))
  expect_true(result$closed)
})
