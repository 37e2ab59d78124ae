#' tavik4r: read and write Tavik modelling engine data from R
#'
#' The package loads the Tavik engine's run-time library (`libtavik3.dll`)
#' into R, opens an engine project and moves the data of its identifiers
#' between the engine and R.
#'
#' @section Working with a project:
#' * [tavik_load()] loads the engine library, [tavik_open()] opens a project,
#'   [tavik_load_and_open()] does both, and [tavik_close()] closes the
#'   project again. [with_tavik_project()] and [local_tavik_project()] close
#'   it for you. [tavik_unload()] releases the engine library and any open
#'   project with it.
#' * [tavik_describe()] tells what an identifier is: its kind, the type of
#'   its values, its sets, its range and how many values it holds;
#'   [as.data.frame()][as.data.frame.tavik_description] makes a table of
#'   several descriptions.
#' * [tavik_read()] gives the data of an identifier as a data frame (one
#'   column per index set, then the values), a scalar as a vector of length
#'   1, and a set as its labels. [tavik_write()] replaces the data of an
#'   identifier, or with `replace = FALSE` changes only the given tuples,
#'   after checking every label and value.
#' * [tavik_library_loads()] tests an engine library file.
#'
#' The engine holds one project at a time for the whole R process, and no
#' function closes it without being asked. A process forked from it
#' (`parallel::mclapply()`) can't use it.
#' `vignette("tavik4r")` walks through a session.
#'
#' @section The simulated engine:
#' Without the real engine, use the simulated engine shipped with the
#' package, [tavik_example_engine()], and its example projects,
#' [tavik_example_project()]. [tavik_project_format] describes the project
#' files it reads, for writing projects of your own. `demo("transport",
#' package = "tavik4r")` walks through a session.
#'
#' @section Errors:
#' Every error the functions raise inherits from `tavik_error`, with a class
#' that says what went wrong (`tavik_data_error`, `tavik_label_error`,
#' `tavik_engine_error`, ...), fields to act on and the call you made.
#' [tavik_error] lists every class with its fields. Errors that R itself
#' raises during a transfer (an interrupt, a time limit) reach the caller
#' as they are.
#'
#' @section Standard output:
#' The engine binding writes a few diagnostic lines, such as the path of an
#' engine library it could not load, on the process's standard output. They
#' bypass R's console, so `capture.output()` and `sink()` do not see them.
#'
"_PACKAGE"

#' @useDynLib tavik4r, .registration = TRUE
#' @importFrom Rcpp sourceCpp
#' @importFrom cli cli_progress_bar
NULL
