# The checks tavik_write() makes on each column before anything reaches the
# engine, so that a wrong type or an NA is an error naming the column, the
# row and the value, not a silent conversion. They are vectorised: a write
# of millions of rows spends its time in the engine, not here.
#
# Column kinds: "label" (a label set: character or factor), "integer_label"
# (a set of integers: whole numbers), "double" and "integer" (numbers or
# logicals), "string" (character or factor), "any" (a storage the checks
# don't know: only NA is refused).

value_kind <- function(description) {
  switch(description$storage %|% "any",
    element = if (isTRUE(description$integer_range)) "integer_label" else "label",
    description$storage %|% "any"
  )
}

# `where` names the column ("column 'Cost'") or says "the value" for a
# scalar; `target` says what takes the values ("the set Plants", "Cost").
check_kind <- function(x, kind, identifier, where, target, column = NA_character_) {
  if (!is.null(dim(x))) {
    abort_data(
      identifier,
      sprintf("%s is %s, not a vector: give one %s per row.", where, shape_name(x),
              if (kind %in% c("label", "integer_label")) "label" else "value"),
      column = column, problem = "type"
    )
  }
  plain_number <- (is.double(x) || is.integer(x)) && !is.object(x)
  ok <- switch(kind,
    label = , string = is.character(x) || is.factor(x),
    integer_label = plain_number,
    double = , integer = plain_number || (is.logical(x) && !is.object(x)),
    TRUE
  )
  if (ok) {
    return(invisible(x))
  }
  wanted <- switch(kind,
    label = paste0(
      "has text labels: give character or factor values. as.character() of numbers can't ",
      "give back labels such as 007 or 1e5: read such labels as text (for example with ",
      "colClasses = \"character\")"
    ),
    string = "takes texts: give character or factor values",
    integer_label = paste0("is a set of integers: give integer or whole-number values",
                           if (is.factor(x) || is.character(x)) {
                             " (as.integer(as.character(x)) converts labels that are numbers)"
                           }),
    integer = "takes integers: give integer, whole-number or logical values",
    double = paste0("takes numbers: give numeric or logical values",
                    if (is.factor(x)) {
                      " (a factor would be written as its codes; as.numeric(as.character(x)) converts its labels)"
                    })
  )
  abort_data(
    identifier,
    sprintf("%s holds %s values, but %s %s.", where, type_name(x), target, wanted),
    column = column, problem = "type"
  )
}

type_name <- function(x) {
  if (is.object(x)) paste(class(x), collapse = "/") else typeof(x)
}

# "a data frame with 2 columns", "a 3 x 2 matrix", "a 2 x 2 x 2 array".
shape_name <- function(x) {
  if (is.data.frame(x)) {
    return(sprintf("a data frame with %d column%s", length(x), if (length(x) == 1L) "" else "s"))
  }
  d <- dim(x)
  sprintf("a %s %s", paste(d, collapse = " x "), if (length(d) == 2L) "matrix" else "array")
}

# Positions that count as NA: NA and NaN, and a factor's NA level.
na_mask <- function(x) {
  if (is.factor(x) && anyNA(levels(x))) {
    return(is.na(levels(x)[x]))
  }
  is.na(x)
}

# anyNA() on a factor goes through is.na() and a logical vector of its
# length; its codes answer without one.
has_na <- function(x) {
  if (is.factor(x)) {
    return(anyNA(levels(x)) || code_span(x)[[3L]] != 0)
  }
  anyNA(x)
}

# Whole numbers within the 32-bit integers, as integers; labels of a set of
# integers also within what the engine takes for one (v + 1073741822 must
# fit a 32-bit integer). Every bad cell of the first kind met is counted.
check_whole <- function(x, kind, identifier, where, target, column, rows) {
  if (!is.double(x)) {
    x <- if (is.logical(x)) as.integer(x) else x
    check_label_range(x, kind, identifier, where, target, column, rows)
    return(x)
  }
  # A conversion that does not give the number back is a fraction or beyond
  # the 32-bit range (NA); NA in `x` was refused or dropped before.
  whole <- suppressWarnings(as.integer(x))
  bad <- is.na(whole) | whole != x
  if (any(bad)) {
    what <- if (kind == "integer") sprintf("%s takes integers", target) else
      sprintf("%s is a set of integers", target)
    inside <- is.finite(x) & abs(trunc(x)) <= .Machine$integer.max
    i <- which(bad)[[1L]]
    same <- which(bad & inside == inside[[i]])
    problem <- if (inside[[i]]) {
      sprintf("%s has %s, but %s: round the values first", where,
              cells_text(x, same, rows, "fractions"), what)
    } else {
      sprintf("%s has %s, beyond the 32-bit integers (at most %d in size), but %s", where,
              cells_text(x, same, rows, "numbers"), .Machine$integer.max, what)
    }
    abort_data(identifier, paste0(problem, "."), column = column, row = user_row(rows, i),
               value = x[[i]], problem = "integer", rows = user_rows(rows, same))
  }
  check_label_range(whole, kind, identifier, where, target, column, rows)
  whole
}

# The integers a set of integers can hold.
integer_label_range <- c(-1073741821L, 1073741825L)

check_label_range <- function(x, kind, identifier, where, target, column, rows) {
  if (kind != "integer_label") {
    return(invisible(x))
  }
  outside <- which(x < integer_label_range[[1L]] | x > integer_label_range[[2L]])
  if (length(outside)) {
    # A label the engine can't take into its set, found before any label is
    # added: a label error, as the engine's own check would give.
    first <- x[[outside[[1L]]]]
    tavik_abort(
      sprintf("Can't write '%s': %s has %s, outside the integers %s can hold (%d to %d).",
              identifier, where, cells_text(x, outside, rows, "labels"), target,
              integer_label_range[[1L]], integer_label_range[[2L]]),
      "tavik_label_error",
      identifier = identifier, set = sub("^the (range )?set ", "", target), column = column,
      row = user_row(rows, outside[[1L]]), label = format(first, scientific = FALSE),
      value = first, reason = "integer_range", problem = "range", rows = user_rows(rows, outside)
    )
  }
  invisible(x)
}

# "4.7 in row 2", or "fractions in 3 rows: 2, 4, 5 (4.7 in row 2)"; for a
# scalar (rows NA) just the value.
cells_text <- function(x, cells, rows, plural) {
  first <- show_number(x[[cells[[1L]]]])
  if (identical(rows, NA)) {
    return(first)
  }
  at <- user_rows(rows, cells)
  if (length(cells) == 1L) {
    return(sprintf("%s in row %d", first, at))
  }
  sprintf("%s in %s (%s in row %d)", plural, rows_text(at), first, at[[1L]])
}

# `rows` maps the rows left after na = "drop" to the user's rows (NULL when
# none were dropped); row numbers in messages are always the user's.
user_row <- function(rows, i) {
  if (is.na(i) || identical(rows, NA)) NA_integer_ else if (is.null(rows)) as.integer(i) else rows[[i]]
}

user_rows <- function(rows, i) {
  if (identical(rows, NA)) NA_integer_ else if (is.null(rows)) as.integer(i) else rows[i]
}

abort_data <- function(identifier, problem_text, column = NA_character_, row = NA_integer_,
                       value = NULL, problem, parent = NULL, ...) {
  tavik_abort(
    sprintf("Can't write '%s': %s", identifier, problem_text),
    "tavik_data_error",
    identifier = identifier, column = column, row = row, value = value,
    problem = problem, parent = parent, ...
  )
}

abort_label <- function(identifier, set, label, column, row, value_column, add_missing,
                        parent = NULL) {
  place <- if (is.na(column)) "" else if (is.na(row)) sprintf(" in column '%s'", column) else
    sprintf(" in column '%s' (row %d)", column, row)
  message <- if (value_column) {
    sprintf(
      paste0("Can't write '%s': the value '%s'%s is not a label of its range set %s. ",
             "Element values must be labels the set already has: writes never add them ",
             "to a range set."),
      identifier, label, place, set
    )
  } else {
    sprintf("Can't write '%s': the label '%s'%s is not in the set %s.%s",
            identifier, label, place, set,
            if (add_missing) "" else " Correct it, or add it to the set with add_missing = TRUE.")
  }
  tavik_abort(message, "tavik_label_error",
              identifier = identifier, set = set, column = column, row = row, label = label,
              parent = parent)
}

# The element value of a scalar over a set of integers must be in its range
# set: the engine's refusal would name an internal element number instead.
# (A frame's values are checked with its labels, before anything is written.)
check_in_range <- function(x, description, identifier, column, rows) {
  set <- description$range
  labels <- checked(.Call(tavik4r_ReadSet, set), set, "read")
  outside <- !(x %in% labels)
  if (any(outside)) {
    i <- which(outside)[[1L]]
    abort_label(identifier, set, as.character(x[[i]]), column,
                if (identical(rows, NA)) NA_integer_ else user_row(rows, i),
                value_column = TRUE, add_missing = FALSE)
  }
  invisible(x)
}
