# Internal views of the process-wide engine state, used to turn a bare FALSE
# from an entry point into an error that tells the user what to do.

engine_state <- function() {
  require_own_engine()
  .Call(tavik4r_EngineState)
}

# A process forked from the one that loaded the engine (mclapply(), a
# multicore plan) shares the engine's open files with its parent and has
# none of its threads: every function that reaches the engine refuses there,
# through engine_state() or session_state(), and so does tavik_unload().
require_own_engine <- function() {
  parent <- .Call(tavik4r_ForkedFrom)
  if (parent != 0) {
    tavik_abort(
      sprintf(
        paste0(
          "The Tavik engine was loaded by process %.0f, and this process is a fork of it ",
          "(as made by parallel::mclapply() or a multicore plan): the engine can't be used in ",
          "a forked process, since its threads and open files do not survive the fork.\n",
          "Load the engine in each worker of a PSOCK or multisession cluster instead ",
          "(parallel::makeCluster(), future::plan(\"multisession\"))."
        ),
        parent
      ),
      "tavik_forked_process",
      parent = parent
    )
  }
  invisible(TRUE)
}

engine_loaded <- function() {
  isTRUE(engine_state()[["engine_loaded"]])
}

project_open <- function() {
  isTRUE(engine_state()[["project_open"]])
}

# The library a close unloaded and could not load again (path and reason),
# or NULL.
lost_library <- function() {
  lost <- .Call(tavik4r_LostLibrary)
  if (length(lost)) as.list(lost) else NULL
}

# Why no engine is loaded when a close lost it, for the messages below.
lost_library_note <- function() {
  lost <- lost_library()
  if (is.null(lost)) {
    return("")
  }
  sprintf(
    paste0(
      "\nClosing the last project unloaded the engine library '%s', and loading it ",
      "again failed: %s"
    ),
    lost$path, lost$reason
  )
}

# "" when the library at `path` loads, otherwise the system's reason.
library_load_error <- function(path) {
  .Call(tavik4r_LibraryLoadError, path)
}

require_project <- function() {
  if (!project_open()) {
    tavik_abort(
      paste0(
        "No Tavik project is open. Open one with tavik_open() or tavik_load_and_open() first.",
        lost_library_note()
      ),
      "tavik_no_project"
    )
  }
  invisible(TRUE)
}

# The loaded library and the open project as paths, NA for none.
session_state <- function() {
  require_own_engine()
  .Call(tavik4r_Session)
}

# The one rule for every function that would open a project or load an
# engine: the engine holds one project at a time, and closing the user's
# project without being asked would lose what was written to it.
refuse_open_project <- function(doing) {
  if (!project_open()) {
    return(invisible(TRUE))
  }
  project <- session_state()$project
  named <- if (is.na(project)) "A Tavik project" else sprintf("The Tavik project '%s'", project)
  tavik_abort(
    sprintf(
      paste0(
        "%s is already open, and the engine holds one project at a time.\n",
        "Call tavik_close() first: %s here would close it without asking, ",
        "and the engine may forget what was written to it. ",
        "If the engine refuses to close it, tavik_unload() releases the engine and the project with it."
      ),
      named, doing
    ),
    "tavik_project_already_open",
    path = project
  )
}
