#' Keep the data of several identifiers as one value
#'
#' Reads the identifiers and keeps their data together with what they are,
#' so that a scenario can be saved with [saveRDS()], compared with
#' [tavik_diff()] and written back whole with [tavik_write()], in this
#' session or a later one, into this project or another whose identifiers
#' are described alike.
#'
#' Sets in a snapshot are kept so that a write can check that their labels
#' are still there; they are never written back.
#'
#' A long read of an identifier shows a progress bar with its name, as in
#' [tavik_read()] (see its section Progress for the cli options).
#'
#' @param identifiers Names of the identifiers to keep.
#' @return A list of class `tavik_snapshot` with
#' * `data`: the identifiers' data as [tavik_read()] gives it (labels as
#'   character), named by identifier;
#' * `descriptions`: for each identifier its `kind`, `storage`, `sets` and
#'   `range`, as [tavik_describe()] gives them;
#' * `project`: the path of the project the data came from;
#' * `taken`: when it was taken (a `POSIXct`).
#' @seealso [tavik_write()] to put a snapshot back, [tavik_diff()] to
#'   compare two.
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#' base <- tavik_snapshot(c("Cost", "Demand", "Discount"))
#' base
#' file <- tempfile(fileext = ".rds")
#' saveRDS(base, file)
#' identical(readRDS(file)$data, base$data)
#' tavik_close()
tavik_snapshot <- function(identifiers) {
  call <- sys.call()
  check_names(identifiers, "identifiers")
  if (anyDuplicated(identifiers) || !all(nzchar(identifiers))) {
    tavik_abort("`identifiers` must be distinct, non-empty names.",
                "tavik_argument_error", call = call)
  }
  require_project()
  descriptions <- lapply(identifiers, function(name) {
    snapshot_description(tavik_describe(name))
  })
  names(descriptions) <- identifiers
  data <- lapply(identifiers, tavik_read)
  names(data) <- identifiers
  project <- session_state()$project
  structure(
    list(
      data = data,
      descriptions = descriptions,
      project = if (is.null(project)) NA_character_ else project,
      taken = Sys.time()
    ),
    class = "tavik_snapshot"
  )
}

# What a snapshot keeps of a description: enough to tell whether its data
# still fits an identifier, nothing that changes as data is written.
snapshot_description <- function(description) {
  list(
    kind = description$kind,
    storage = description$storage,
    sets = description$sets,
    range = description$range
  )
}

#' @export
format.tavik_snapshot <- function(x, ...) {
  heading <- sprintf(
    "<tavik snapshot> %d identifier%s of '%s', taken %s",
    length(x$data), if (length(x$data) == 1L) "" else "s",
    x$project, format(x$taken, "%Y-%m-%d %H:%M:%S")
  )
  lines <- vapply(names(x$data), function(name) {
    d <- x$descriptions[[name]]
    data <- x$data[[name]]
    size <- if (is.data.frame(data)) {
      sprintf("%s row%s", format(nrow(data), big.mark = ","), if (nrow(data) == 1L) "" else "s")
    } else if (d$kind %in% c("set", "index")) {
      sprintf("%s label%s", format(length(data), big.mark = ","), if (length(data) == 1L) "" else "s")
    } else {
      "scalar"
    }
    over <- if (length(d$sets) && !d$kind %in% c("set", "index")) {
      sprintf(" over %s", paste(d$sets, collapse = ", "))
    } else {
      ""
    }
    sprintf("  %s: %s%s, %s", name, d$kind, over, size)
  }, character(1))
  c(heading, unname(lines))
}

#' @export
print.tavik_snapshot <- function(x, ...) {
  writeLines(format(x, ...))
  invisible(x)
}
