#' Release the engine library
#'
#' Releases the engine library that [tavik_load()] loaded, and with it the
#' open project, if any: the engine is asked to close the project first, and
#' when it refuses, the project goes with the library all the same. Use it
#' when the engine will not close a project ([tavik_close()] raises
#' `tavik_close_refused`), or to free the library's memory. A message says
#' what was released. Afterwards [tavik_load()] loads an engine again.
#'
#' @return `TRUE` if an engine library was released, `FALSE` if none was
#'   loaded, invisibly.
#' @seealso [tavik_close()], which keeps the library loaded.
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#' tavik_unload()
#' tavik_unload() # nothing loaded: FALSE, invisibly
tavik_unload <- function() {
  require_own_engine()
  released <- .Call(tavik4r_Unload)
  if (is.na(released$library)) {
    return(invisible(FALSE))
  }
  project <- if (is.na(released$project)) "" else sprintf(" '%s'", released$project)
  message(
    sprintf("Released the engine library '%s'.", released$library),
    if (released$had_project && released$closed) {
      sprintf(" The engine closed the open project%s first.", project)
    } else if (released$had_project) {
      sprintf(paste0(" The engine refused to close the open project%s, so it went with ",
                     "the library: what the engine had not kept of it is gone."), project)
    }
  )
  invisible(TRUE)
}

# The engine state goes with the package library: cached sets give their
# engine handles back and the engine library is released. R does not look
# up an R_unload_ routine when dynamic symbols are off, hence this hook.
.onUnload <- function(libpath) {
  .Call(tavik4r_ReleaseEngineState)
  library.dynam.unload("tavik4r", libpath)
}
