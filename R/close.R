#' Close the open Tavik project
#'
#' Closes the project opened with [tavik_open()] or [tavik_load_and_open()].
#' The engine library stays loaded, so another project can be opened next.
#' Closing when no project is open does nothing, which makes the function
#' safe in clean-up code.
#'
#' What [tavik_write()] wrote lives in the engine: the package keeps no copy
#' of a project's data. Whether the written data outlives the close (saved to
#' the project, say) is the engine's decision. The simulated engine of
#' [tavik_example_engine()] forgets it: a project opened again starts from its
#' file. For the same reason [tavik_open()], [tavik_load()] and
#' [with_tavik_project()] never close a project for you; they refuse while
#' one is open.
#'
#' When the engine refuses to close the project, it stays open and the
#' function raises an error of class `tavik_close_refused` (also
#' `tavik_project_error`); try again, or call [tavik_unload()], which
#' releases the engine library and the project with it.
#'
#' Closing a project makes the engine load its library file again. When that
#' fails (the file was moved or deleted), the project is closed but no engine
#' library is loaded any more: the function then returns `FALSE` with a
#' warning of class `tavik_library_lost` that names the file; load the
#' library again with [tavik_load()].
#'
#' @return `TRUE` if a project was closed, `FALSE` if there was none to close,
#'   invisibly.
#' @seealso [tavik_unload()].
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#' tavik_close()
#' tavik_close() # nothing left to close: FALSE, invisibly
tavik_close <- function() {
  project <- session_state()$project
  closed <- .Call(tavik4r_Close)
  if (!closed && project_open()) {
    abort_close_refused(project)
  }
  if (!closed && !is.null(lost_library())) {
    warning(structure(
      class = c("tavik_library_lost", "warning", "condition"),
      list(message = paste0("The project is closed, but no engine library is loaded.",
                            lost_library_note()),
           call = user_call(), path = lost_library()$path)
    ))
  }
  invisible(closed)
}

abort_close_refused <- function(project) {
  engine <- .Call(tavik4r_EngineLastError)
  said <- if (is.null(engine) || !nzchar(engine$text)) {
    ""
  } else {
    sprintf(" (engine error %d: %s)", engine$code, engine$text)
  }
  tavik_abort(
    sprintf(
      paste0(
        "The engine refused to close the project%s%s; it is still open.\n",
        "Try tavik_close() again, or call tavik_unload() to release the engine library ",
        "and the project with it."
      ),
      if (is.na(project)) "" else sprintf(" '%s'", project), said
    ),
    c("tavik_close_refused", "tavik_project_error"),
    path = project,
    code = if (is.null(engine)) NA_integer_ else engine$code,
    text = if (is.null(engine)) NA_character_ else engine$text
  )
}
