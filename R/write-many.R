# tavik_write() of several identifiers at once, or of a snapshot: all or
# nothing. Every frame is checked before the first is written; each
# identifier's data is kept before it is written, and a refusal puts every
# identifier this call wrote back as it was.

write_many <- function(data, add_missing, replace, na, duplicates, call) {
  snapshot <- inherits(data, "tavik_snapshot")
  items <- if (snapshot) data$data else data
  check_identifier_list(items, call)
  require_project()
  descriptions <- lapply(names(items), function(name) {
    new_description(describe_identifier(name, "write"))
  })
  names(descriptions) <- names(items)
  if (snapshot) {
    # A snapshot is written back as it was read, NA numbers included.
    if (na == "error") na <- "keep"
    check_snapshot_fits(data, descriptions, call)
    keep <- !vapply(descriptions, function(d) is_set_kind(d$kind), logical(1))
    items <- items[keep]
    descriptions <- descriptions[keep]
  } else {
    refuse_sets(descriptions, call)
  }

  # The checks that need no engine, for every frame, before anything is
  # written.
  for (name in names(items)) {
    check_before_write(items[[name]], descriptions[[name]], name, na)
  }

  reports <- list()
  kept <- list()
  for (name in names(items)) {
    # The read that keeps the data is part of the step: a refusal there puts
    # back what was written before, too.
    outcome <- tryCatch({
      kept[[name]] <- tavik_read(name)
      write_prepared(items[[name]], descriptions[[name]], name, add_missing, replace, na,
                     duplicates)
    },
      tavik_error = function(e) e,
      interrupt = function(e) e
    )
    if (inherits(outcome, "condition")) {
      written <- setdiff(names(kept), name)
      restores <- restore_written(kept[written], descriptions)
      abort_many(outcome, name, restores, reports, call)
    }
    reports[[name]] <- outcome
  }
  structure(reports, class = c("tavik_write_reports", "list"))
}

check_identifier_list <- function(items, call) {
  names <- names(items)
  if (!length(items) || is.null(names) || anyNA(names) || !all(nzchar(names)) ||
      anyDuplicated(names)) {
    tavik_abort(
      "`data` must be a list named by identifier, with distinct, non-empty names.",
      "tavik_argument_error", call = call
    )
  }
}

refuse_sets <- function(descriptions, call) {
  sets <- names(descriptions)[vapply(descriptions, function(d) is_set_kind(d$kind), logical(1))]
  if (length(sets)) {
    tavik_abort(
      sprintf(
        paste0("`data` names the %s %s: several identifiers are written together only ",
               "when they are parameters or variables. Write labels into a set with ",
               "tavik_write(labels, set) first."),
        if (length(sets) == 1L) "set" else "sets", paste(sets, collapse = ", ")
      ),
      "tavik_argument_error", call = call
    )
  }
}

# A snapshot fits the open project when each identifier is described as it
# was, and each set it kept still has all the labels it had.
check_snapshot_fits <- function(snapshot, descriptions, call) {
  for (name in names(descriptions)) {
    then <- snapshot$descriptions[[name]]
    now <- snapshot_description(descriptions[[name]])
    if (!identical(then, now)) {
      tavik_abort(
        sprintf(
          paste0("The snapshot's '%s' was %s and is now %s: the snapshot does not fit the open ",
                 "project. Nothing was written."),
          name, describe_shape(then), describe_shape(now)
        ),
        "tavik_argument_error", call = call, identifier = name
      )
    }
    if (is_set_kind(descriptions[[name]]$kind)) {
      had <- snapshot$data[[name]]
      lost <- had[is.na(match(had, tavik_read(name)))]
      if (length(lost)) {
        tavik_abort(
          sprintf(
            paste0("The set %s of the snapshot had %s, which the open project's set lacks: ",
                   "the snapshot does not fit. Nothing was written."),
            name, paste0("'", utils::head(lost, 5L), "'", collapse = ", ")
          ),
          "tavik_argument_error", call = call, identifier = name
        )
      }
    }
  }
}

describe_shape <- function(d) {
  over <- if (length(d$sets)) sprintf(" over %s", paste(d$sets, collapse = ", ")) else ""
  of <- if (!is.na(d$storage)) sprintf(" of %s values", d$storage) else ""
  range <- if (!is.na(d$range)) sprintf(" in %s", d$range) else ""
  sprintf("a %s%s%s%s", d$kind, over, of, range)
}

# The checks tavik_write() runs in R, without writing.
check_before_write <- function(data, description, identifier, na) {
  check_writable(data, sprintf("data$%s", identifier))
  prepare_data(data, description, identifier, na)
  invisible(TRUE)
}

# Writes each kept read back whole; returns NULL for an identifier put back,
# the condition for one the engine would not take back.
restore_written <- function(kept, descriptions) {
  lapply(rev(names(kept)), function(name) {
    tryCatch({
      write_prepared(kept[[name]], descriptions[[name]], name, add_missing = FALSE, replace = TRUE,
                     na = "keep")
      NULL
    }, error = function(e) e)
  }) |> stats::setNames(rev(names(kept)))
}

abort_many <- function(condition, name, restores, reports, call) {
  failed <- Filter(Negate(is.null), restores)
  restored <- !length(failed)
  added <- unlist(lapply(reports, function(r) r$labels_added), recursive = FALSE)
  written <- names(restores)
  after <- if (!length(written)) {
    ""
  } else if (restored) {
    sprintf("\nThe identifiers written before it are as they were: %s.",
            paste(rev(written), collapse = ", "))
  } else {
    sprintf(
      "\nPutting back the identifiers written before it failed for %s: %s. The others (%s) are as they were.",
      paste(names(failed), collapse = ", "),
      paste(vapply(failed, conditionMessage, ""), collapse = " "),
      if (length(setdiff(written, names(failed)))) paste(setdiff(written, names(failed)), collapse = ", ") else "none"
    )
  }
  labels <- if (length(added)) {
    sprintf("\nLabels the write added stay in their sets (the engine can't take them out): %s.",
            format_labels_by_set(added))
  } else {
    ""
  }
  if (inherits(condition, "interrupt")) {
    # The user stopped the write: what was written is put back, and the
    # interrupt goes on as it was.
    signalCondition(condition)
    invokeRestart("abort")
  }
  fields <- unclass(condition)
  fields$message <- paste0(conditionMessage(condition), after, labels)
  fields$call <- call
  fields$identifier <- name
  fields$restored <- restored
  fields$restores <- failed
  fields$written <- written
  structure(fields, class = class(condition)) |> stop()
}

#' @export
format.tavik_write_reports <- function(x, ...) {
  vapply(x, format, character(1), USE.NAMES = FALSE)
}

#' @export
print.tavik_write_reports <- function(x, ...) {
  writeLines(format(x))
  invisible(x)
}
