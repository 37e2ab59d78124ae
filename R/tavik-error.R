#' Errors of tavik4r
#'
#' Every error the package's functions raise is a condition of class
#' `tavik_error` (and `error`, `condition`) with a class of its own first, so
#' code can catch the kind it can handle with `tryCatch()` and read the
#' error's fields. Every error carries the call of the function you called
#' (`conditionCall()`), so `try()` prints `Error in tavik_write(...)`.
#'
#' @section Classes and their fields:
#' Every condition has `message` and `call`. Further fields by class:
#' * `tavik_argument_error`: an argument of the wrong type or value, or an
#'   identifier that a function can't take (a set given to [tavik_write()]).
#'   No further fields.
#' * `tavik_library_not_found`: the engine library file does not exist.
#'   `path`.
#' * `tavik_library_load_error`: the file exists but does not load as an
#'   engine library. `path`; `reason`, the system's reason; `missing`, the
#'   engine entry points the file lacks.
#' * `tavik_no_engine`: no engine library is loaded.
#' * `tavik_project_error`: the engine can't open the project. `path`;
#'   `code` and `text`, the engine's error code and text (`NA` when it gives
#'   none). `tavik_project_not_found` (also a `tavik_project_error`): the
#'   project file does not exist.
#' * `tavik_project_already_open`: [tavik_load()], [tavik_open()],
#'   [tavik_load_and_open()] and the scoped helpers leave an open project
#'   alone: call [tavik_close()] first. `path`, the open project's.
#' * `tavik_close_refused` (also a `tavik_project_error`): the engine would
#'   not close the project, which stays open; try again, or call
#'   [tavik_unload()]. `path`, `code`, `text`.
#' * `tavik_forked_process`: the engine was loaded by the process this one
#'   was forked from (`parallel::mclapply()`, a multicore plan) and can't be
#'   used here; load it in each worker of a PSOCK or multisession cluster.
#' * `tavik_no_project`: no project is open.
#' * `tavik_unknown_identifier`: the open project has no identifier of that
#'   name. `identifier`; `code` and `text` from the engine.
#' * `tavik_data_error`: the data given to [tavik_write()] does not fit the
#'   identifier; nothing was written. `identifier`; `column`, the column's
#'   name as given (`NA` for a scalar or when no column is to blame); `row`,
#'   the first row at fault, numbered as in the data given; `value`, the
#'   value in that cell; `problem`: `"shape"` (the data's shape), `"columns"`
#'   (column names that don't match the sets), `"type"` (a type that would be
#'   converted silently), `"na"` (a missing value), `"integer"` (not a whole
#'   number within 32 bits), `"range"` (an integer a set of integers can't
#'   hold), `"text"` (text R can't translate), `"factor"` (a factor whose
#'   codes or levels are malformed) or `"duplicate"` (a tuple given in more
#'   than one row: `tuple`, its labels named by column, and `rows`, every
#'   row that gives it). Where several cells have the same problem, `rows`
#'   holds all their rows and the message counts them.
#' * `tavik_label_error`: a label that its set lacks, or an element value
#'   that is not a label of the range set, or a label the engine can't take
#'   into its set (then `reason`: `"empty"` or `"integer_range"`; found
#'   before any label is added). `identifier`, `set`, `column`, `row` and
#'   `label`, as you wrote it.
#' * `tavik_engine_error`: the engine refused a call, or the package could
#'   not complete it. `identifier`; `code` and `text`, the engine's error
#'   code and text (`NA` when the engine gave none; for a failure of the
#'   package itself `text` describes it); `restored`, `TRUE` when a refused
#'   write put the identifier's previous data back; `labels_added`, labels
#'   the write had added to sets before the refusal (a list named by set:
#'   they stay, as the engine can't take a label out of a set). When the
#'   engine refused the restore too, the message says what the identifier
#'   now holds.
#' * `tavik_memory_error`: there was not enough memory for a write, which
#'   left the identifier as it was. `identifier`.
#'
#' Where the compiled code reported the error, its record (class
#' `tavik_fault`) is the `parent` field, with the same facts as fields.
#'
#' [tavik_close()] warns with class `tavik_library_lost` (field `path`) when
#' closing the project left no engine library loaded.
#'
#' @name tavik_error
#' @seealso [tavik_write()], [tavik_read()], [tavik_load()], [tavik_open()].
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#' bad <- data.frame(Plants = c("Berlin", NA), Markets = "m1", Cost = 1)
#' error <- tryCatch(tavik_write(bad, "Cost"), tavik_data_error = function(e) e)
#' error$problem
#' error$row
#' conditionCall(error)
#' tavik_close()
NULL
