# Paths that would hang or crash R if they reached the system's loader or
# the engine: FIFOs and devices (a read that waits for ever or never ends),
# folders, and library files cut short (mapped pages past the end of the
# file kill the process). Each case runs in its own process, so a hang or a
# crash shows as that case failing.

# A FIFO in the temporary folder, or NULL where there is none to be had.
make_fifo <- function() {
  if (.Platform$OS.type == "windows" || !nzchar(Sys.which("mkfifo"))) {
    return(NULL)
  }
  path <- tempfile("fifo-")
  if (system2("mkfifo", path) != 0L) {
    return(NULL)
  }
  path
}

devices <- function() {
  if (.Platform$OS.type == "windows") c("NUL", "\\\\.\\NUL") else c("/dev/null", "/dev/zero")
}

# The first `bytes` bytes of the simulated engine library.
truncated_engine <- function(bytes) {
  whole <- readBin(engine_path(), "raw", file.size(engine_path()))
  path <- tempfile(sprintf("engine-%d-", bytes), fileext = ".dll")
  writeBin(whole[seq_len(bytes)], path)
  path
}

# Runs `fun` on every case in a fresh process; a process that crashes or
# hangs gives its error as the case's result.
fresh_per_case <- function(cases, fun) {
  lapply(cases, function(path) {
    tryCatch(run_fresh(fun, list(path = path), timeout = 60),
             error = function(e) paste("the process failed:", conditionMessage(e)))
  })
}

library_outcomes <- function(path) {
  library(tavik4r)
  catch <- function(expr) tryCatch({ expr; "no error" }, error = function(e) e)
  entry <- function(name, ...) .Call(name, ..., PACKAGE = "tavik4r")
  project <- tavik_example_project()
  list(
    loads = tavik_library_loads(path),
    load = catch(tavik_load(path)),
    load_and_open = catch(tavik_load_and_open(path, project)),
    entry_points = c(
      load = entry("tavik4r_LoadTavik", path),
      test = entry("tavik4r_TestLoadedApi", path),
      load_and_open = entry("tavik4r_LoadTavikAndOpenProject", path, project)
    ),
    # The refusals leave the process able to load the engine.
    engine_after = tavik_library_loads(tavik_example_engine())
  )
}

test_that("library paths that are not whole library files are refused before loading", {
  fifo <- make_fifo()
  lengths <- c(100L, 4096L, as.integer(file.size(engine_path()) %/% 2), as.integer(file.size(engine_path()) - 1))
  truncated <- vapply(lengths, truncated_engine, character(1))
  cases <- c(fifo = fifo, setNames(devices(), devices()), folder = tempdir(),
             setNames(truncated, sprintf("first %d bytes", lengths)))
  on.exit(unlink(c(fifo, truncated)), add = TRUE)
  results <- fresh_per_case(cases, library_outcomes)

  for (case in names(cases)) {
    result <- results[[case]]
    if (is.character(result)) {
      fail(sprintf("%s: %s", case, result))
      next
    }
    expect_false(result$loads, label = case)
    for (call in c("load", "load_and_open")) {
      expect_true(inherits(result[[call]], "tavik_error"), label = paste(case, call, "raises tavik_error"))
    }
    expect_identical(result$entry_points, c(load = FALSE, test = FALSE, load_and_open = FALSE),
                     label = case)
    expect_true(result$engine_after, label = case)
  }
  said <- function(case) {
    load <- if (is.list(results[[case]])) results[[case]]$load
    if (inherits(load, "condition")) conditionMessage(load) else paste(load)
  }
  for (case in grep("^first", names(cases), value = TRUE)) {
    expect_match(said(case), "damaged or incomplete", label = case)
  }
  if (!is.null(fifo)) {
    expect_match(said("fifo"), "FIFO or device", label = "fifo")
  }
})

test_that("an intact copy of the engine library still loads", {
  whole <- truncated_engine(as.integer(file.size(engine_path())))
  on.exit(unlink(whole))
  expect_true(tavik_library_loads(whole))
})

# A Windows DLL's headers with one section of 512 bytes at byte 512: the
# whole file has 1024 bytes; cut short, the section runs past its end.
tiny_pe <- function(bytes = 1024L) {
  le <- function(value, size) writeBin(as.integer(value), raw(), size = size, endian = "little")
  dos <- c(charToRaw("MZ"), raw(58), le(64L, 4))
  coff <- c(charToRaw("PE"), raw(2), le(0x8664, 2), le(1L, 2), raw(12), le(0L, 2), le(0x2022, 2))
  section <- c(charToRaw(".text"), raw(3), le(0x100, 4), le(0x1000, 4), le(512L, 4), le(512L, 4),
               raw(16))
  image <- c(dos, coff, section)
  image <- c(image, raw(1024L - length(image)))
  path <- tempfile(fileext = ".dll")
  writeBin(image[seq_len(bytes)], path)
  path
}

test_that("a Windows DLL cut short is told apart from one that is whole", {
  whole <- tiny_pe()
  cut <- tiny_pe(768L)
  on.exit(unlink(c(whole, cut)))
  reason <- function(path) tryCatch(tavik_load(path), tavik_library_load_error = function(e) e$reason)
  expect_match(reason(cut), "damaged or incomplete: section 1 goes up to byte 1024, but the file has 768",
               fixed = TRUE)
  expect_no_match(reason(whole), "damaged")
})

project_outcomes <- function(path) {
  library(tavik4r)
  catch <- function(expr) tryCatch({ expr; "no error" }, error = function(e) e)
  engine <- tavik_example_engine()
  entry <- function(name, ...) .Call(name, ..., PACKAGE = "tavik4r")
  load_and_open <- catch(tavik_load_and_open(engine, path))
  scoped <- catch(with_tavik_project(engine, path, "ran"))
  open <- catch(tavik_open(path))
  list(
    open = open, load_and_open = load_and_open, scoped = scoped,
    entry_points = c(
      open = entry("tavik4r_OpenProject", path),
      load_and_open = entry("tavik4r_LoadTavikAndOpenProject", engine, path)
    ),
    # Nothing is left open, and a real project opens after the refusals.
    opens_after = tavik_open(tavik_example_project())
  )
}

test_that("project paths that are FIFOs or devices are refused before the engine reads them", {
  fifo <- make_fifo()
  on.exit(unlink(fifo), add = TRUE)
  cases <- c(fifo = fifo, setNames(devices(), devices()))
  results <- fresh_per_case(cases, project_outcomes)
  for (case in names(cases)) {
    result <- results[[case]]
    if (is.character(result)) {
      fail(sprintf("%s: %s", case, result))
      next
    }
    for (call in c("open", "load_and_open", "scoped")) {
      expect_true(inherits(result[[call]], "tavik_project_error"),
                  label = paste(case, call, "raises tavik_project_error"))
    }
    expect_identical(result$entry_points, c(open = FALSE, load_and_open = FALSE), label = case)
    expect_true(result$opens_after, label = case)
  }
})
