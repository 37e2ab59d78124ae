# Checks and errors of tavik_write() that keep a write from changing
# anything it should not: malformed factors, tuples given twice, labels the
# engine can't take, engine refusals that leave labels behind, and memory.

# A vector of labels for a set; anything else is checked as data for a
# parameter.
is_label_vector <- function(x) {
  (is.character(x) || is.numeric(x) || is.factor(x)) && is.null(dim(x)) && length(x) != 1L
}

# The smallest and largest non-NA code of a factor and whether any is NA
# (NA bounds when all are NA). Integer codes are read in one pass in place:
# min(), max() and anyNA() take a pass each, and unclass() copies them.
code_span <- function(x) {
  if (typeof(x) == "integer") {
    return(.Call(tavik4r_CodeSpan, x))
  }
  codes <- unclass(x)
  if (all(is.na(codes))) {
    return(c(NA, NA, length(codes) > 0L))
  }
  c(min(codes, na.rm = TRUE), max(codes, na.rm = TRUE), anyNA(codes))
}

# A factor's codes must point at its levels, and its levels be distinct
# labels: otherwise a code would be written as the label "NA" or as
# another row's label.
check_factor <- function(x, identifier, column) {
  if (!is.factor(x)) {
    return(invisible(x))
  }
  levels <- levels(x)
  why <- NULL
  if (anyNA(levels) || anyDuplicated(levels)) {
    bad <- is.na(levels) | duplicated(levels) | duplicated(levels, fromLast = TRUE)
    rows <- which(unclass(x) %in% which(bad))
    why <- if (anyNA(levels)) "its levels include NA" else "its levels repeat a label"
  } else if (length(x)) {
    # All codes NA give no bounds, and nothing to check.
    span <- code_span(x)
    if (!is.na(span[[1L]]) && (span[[1L]] < 1L || span[[2L]] > length(levels))) {
      codes <- unclass(x)
      rows <- which(!is.na(codes) & (codes < 1L | codes > length(levels)))
      why <- "it has codes outside its levels"
    }
  }
  if (is.null(why)) {
    return(invisible(x))
  }
  row <- if (length(rows)) rows[[1L]] else NA_integer_
  where <- if (is.na(column)) "the value" else sprintf("column '%s'", column)
  abort_data(
    identifier,
    sprintf("%s is a malformed factor: %s%s. Make it again with factor(), or give character values.",
            where, why, if (is.na(row)) "" else sprintf(" (first in row %d)", row)),
    column = column, row = row, value = NULL, problem = "factor"
  )
}

# The cells of rows that remove their tuple hold a value of the column's
# type that is never read.
fill_removed <- function(x, mask) {
  if (is.factor(x)) {
    if (length(levels(x))) {
      codes <- unclass(x)
      codes[mask] <- 1L
      class(codes) <- class(x)
      return(codes)
    }
    x <- as.character(x)
  }
  x[mask] <- if (is.character(x)) "" else if (is.logical(x)) FALSE else if (is.integer(x)) 0L else 0
  x
}

# R's "cannot allocate" and C++'s bad_alloc, as an error of the package:
# they come before the identifier changes.
with_memory_errors <- function(identifier, expr) {
  tryCatch(expr, "std::bad_alloc" = function(e) abort_memory(identifier, e),
           simpleError = function(e) {
             if (grepl("cannot allocate", conditionMessage(e), fixed = TRUE)) {
               abort_memory(identifier, e)
             }
             stop(e)
           })
}

abort_memory <- function(identifier, parent) {
  tavik_abort(
    sprintf("Can't write '%s': there is not enough memory for the write (%s). It is left as it was.",
            identifier, conditionMessage(parent)),
    "tavik_memory_error",
    identifier = identifier, parent = parent
  )
}

# Labels added to sets, as a list named by set (list() when none).
labels_by_set <- function(sets, labels) {
  if (!length(sets)) {
    return(list())
  }
  split(labels, factor(sets, levels = unique(sets)))
}

format_labels_by_set <- function(added) {
  paste(sprintf("%s: %s", names(added), vapply(added, paste, "", collapse = ", ")),
        collapse = "; ")
}

# Faults of the write routine that this file words; returns for the others.
abort_write_core_fault <- function(fault, prepared, identifier) {
  scalar <- identical(prepared$rows, NA)
  switch(fault$kind,
    duplicate = abort_duplicate(fault, prepared, identifier),
    bad_label = {
      column <- if (scalar || is.na(fault$column)) NA_character_ else prepared$names[[fault$column]]
      row <- if (scalar || is.na(fault$row)) NA_integer_ else user_row(prepared$rows, fault$row)
      abort_bad_label(fault, identifier, column, row)
    },
    refused = abort_write_refusal(fault, identifier),
    invisible(NULL)
  )
}

abort_duplicate <- function(fault, prepared, identifier) {
  dimension <- length(prepared$names) - 1L
  first <- fault$duplicate_rows[[1L]]
  tuple <- vapply(seq_len(dimension), function(k) {
    as.character(prepared$original[[k]][[first]])
  }, character(1))
  names(tuple) <- prepared$names[seq_len(dimension)]
  rows <- vapply(fault$duplicate_rows, function(r) user_row(prepared$rows, r), integer(1))
  shown <- if (length(rows) > 6L) {
    sprintf("%s and %d more", paste(rows[1:5], collapse = ", "), length(rows) - 5L)
  } else {
    paste(paste(rows[-length(rows)], collapse = ", "), "and", rows[[length(rows)]])
  }
  tavik_abort(
    sprintf(
      paste0("Can't write '%s': the tuple (%s) is given in rows %s.\n",
             "Give each tuple once, or use duplicates = \"last\" to write the last row of each."),
      identifier, paste(names(tuple), "=", tuple, collapse = ", "), shown
    ),
    "tavik_data_error",
    identifier = identifier, column = NA_character_, row = rows[[1L]], value = NULL,
    problem = "duplicate", tuple = tuple, rows = rows, parent = fault_condition(fault)
  )
}

bad_label_reason <- function(reason) {
  switch(reason,
    empty = "a set can't take an empty label",
    integer_range = "a set of integers takes only integers from -1073741821 to 1073741825",
    reason
  )
}

abort_bad_label <- function(fault, identifier, column, row) {
  place <- if (is.na(column)) "" else if (is.na(row)) sprintf(" in column '%s'", column) else
    sprintf(" in column '%s' (row %d)", column, row)
  tavik_abort(
    sprintf("Can't write '%s': the label '%s'%s can't be added to the set %s: %s. Nothing was written.",
            identifier, fault$label, place, fault$set, bad_label_reason(fault$reason)),
    "tavik_label_error",
    identifier = identifier, set = fault$set, column = column, row = row, label = fault$label,
    reason = fault$reason, parent = fault_condition(fault)
  )
}

# An engine refusal during a write: the engine's code and text, and every
# label the write added to a set before it (they stay: the engine can't
# take them out).
abort_write_refusal <- function(fault, identifier) {
  added <- labels_by_set(fault$added_sets, fault$added_labels)
  message <- if (!is.na(fault$set)) {
    sprintf("The engine refused to add the label '%s' to the set %s (%s); '%s' is left as it was.",
            fault$label, fault$set, engine_reason(fault$code, fault$text), identifier)
  } else {
    refusal_message(fault, identifier, "write")
  }
  if (length(added)) {
    message <- paste0(
      message, "\nLabels the write added stay in their sets (the engine can't take them out): ",
      format_labels_by_set(added), "."
    )
  }
  tavik_abort(
    message, "tavik_engine_error",
    identifier = identifier, code = fault$code, text = fault$text,
    restored = isTRUE(fault$restored), labels_added = added, parent = fault_condition(fault)
  )
}
