#' Write data into an engine identifier
#'
#' Writes a data frame into an identifier of the open project, or a single
#' value into a scalar. By default the write replaces all data of the
#' identifier; with `replace = FALSE` it assigns the given tuples and leaves
#' all others as they are. Given a set, it adds the labels the set lacks.
#' It returns a report of what it did.
#'
#' @section Columns:
#' Give one label column per set of the identifier and a value column, as
#' [tavik_read()] returns them. When the label columns are named after the
#' identifier's sets (`Plants`, `Markets`; a set used twice as `Cities` and
#' `Cities.1`), they are matched by name, in any order, and the remaining
#' column holds the values. The names `data.frame()` makes of them match
#' too (`Plant.Area` for a set `Plant-Area`, `X2ndSet` for `2ndSet`). When
#' no column is named after one of its sets, columns are taken by position:
#' the label columns in the order of the identifier's sets, then the
#' values. Columns named after some of its sets
#' but not covering them exactly are an error. [tavik_describe()] gives the
#' names in `columns`.
#'
#' @section Types:
#' Values are checked before anything is written and never converted
#' silently:
#' * labels of a set of text labels: character or factor (a factor by its
#'   labels); labels of a set of integers (a subset of `Integers`): integers
#'   or whole numbers from -1073741821 to 1073741825, the integers a set
#'   can hold;
#' * numeric values: numbers or logicals (`TRUE` is 1, `FALSE` 0); integer
#'   values: integers, logicals or whole numbers within the 32-bit range;
#'   not a factor, `Date`, `POSIXct`, `difftime`, complex or text;
#' * string values: character or factor; element values: labels of the range
#'   set (integers for a set of integers), which a write never adds to it.
#'
#' Texts may be in any encoding R marks (UTF-8, latin1, the native one);
#' texts marked as `"bytes"` are refused.
#'
#' @section Missing values:
#' `NA` (and `NaN`) is not a value the engine can hold. With `na = "error"`
#' (the default) an `NA` label, value or text is an error naming the column
#' and the rows. A logical column or value that is all `NA` (what
#' `data.frame(x = NA)` gives) is missing data whatever the type of the
#' values. With `na = "drop"` such rows are left out of the write: with
#' `replace = TRUE` their tuples end up with no value, with `replace =
#' FALSE` they keep what they had. For a scalar, `"drop"` writes nothing.
#' With `na = "remove"` an `NA` value removes its tuple (clears a scalar),
#' for every type of value: the way to remove one element value. An `NA`
#' label stays an error: it names no tuple.
#'
#' @section Sparse data:
#' The engine stores only values that mean something: a zero, an empty text
#' `""` and no element are "no value". They are not stored, and writing one
#' removes the tuple, also with `replace = FALSE`. So a zero in the data
#' frame does not give a row of `tavik_read()`. An element value can't be
#' written as "no element" (`""` is not a label of the range set): to
#' remove such a tuple, write `NA` with `na = "remove"`.
#'
#' @section Tuples given twice:
#' A tuple in more than one row (a join that doubled rows, say) is an error
#' naming the tuple and its rows, found before anything is written; rows
#' `na = "drop"` leaves out don't count, rows `na = "remove"` removes do.
#' With `duplicates = "last"` the last row of each tuple is written.
#'
#' @section All or nothing:
#' Every row is checked before anything is written, and so is every label
#' the write would add to a set (no empty label; integers from -1073741821
#' to 1073741825 in a set of integers), so data that can't be written
#' leaves the identifier and its sets as they were. When the engine refuses
#' a value in the middle of writing, the identifier's previous data is
#' written back and the error says so (its `restored` field is `TRUE`;
#' should the engine refuse that too, the message says what the identifier
#' now holds). Only an engine refusal in the middle of a write can leave
#' labels behind in a set (the engine can't take a label out of a set): the
#' error names them, and its `labels_added` field holds them.
#'
#' @section Several identifiers at once:
#' `tavik_write(data)` with a list named by identifier (as [tavik_read()]
#' of several names gives it), or with a snapshot ([tavik_snapshot()]),
#' writes every identifier in it, all or nothing, with the same arguments
#' for each. Every frame is checked before the first is written. Each
#' identifier's data is kept before it is written; when a write is refused
#' (by the engine, or for data only the engine's sets can judge, such as a
#' label a set lacks), every identifier the call had written is put back,
#' and the error names the identifier refused (`identifier`) and says
#' whether the others are back (`restored`; `written` lists them). Labels
#' the call added to sets stay. Sets and indices can't be in the list; a
#' snapshot's sets are only checked: each must still have the labels it
#' had, and each identifier must be described as it was (kind, sets,
#' storage, range), else nothing is written. A number a snapshot holds as
#' `NA` or `NaN` (which an engine can hold) is written back as it is, unless
#' `na` says otherwise. The result is a list of the reports, named by
#' identifier, of class `tavik_write_reports`.
#'
#' @section Labels into a set:
#' `tavik_write(labels, set)` adds the labels a set lacks, in the order
#' given: a character vector (integers for a set of integers), or a data
#' frame with one column named after the set. Labels the set has and
#' `labels` lacks stay; the report counts them in `labels_not_given`. This
#' is how the range set of element values gets its labels. `replace = TRUE`
#' is an error there.
#'
#' An interrupt or a time limit ([setTimeLimit()]) stops the write like a
#' refusal: once the engine's data has started to change, the previous data
#' is written back in full, and then the interrupt or the time-limit error
#' reaches the caller as it is.
#'
#' @section Progress:
#' A write that runs for a while shows a progress bar, drawn by the cli
#' package, with the identifier's name, the rows done and the time left (a
#' write of several identifiers shows one bar per identifier; the count
#' includes the copy of the old data the write keeps). cli's options decide
#' whether and when: the bar appears once the write has run for
#' `getOption("cli.progress_show_after")` seconds (2 by default), and
#' `options(cli.progress_show_after = Inf)` turns bars off. cli updates the
#' bar rarely where R runs without a terminal (every 3 seconds), so short
#' writes there show none. The bar changes nothing in the result, and a
#' bar that shows nothing prints nothing.
#'
#' @param data A data frame shaped like the one [tavik_read()] returns for
#'   the identifier, or a single value for a scalar identifier; or a list of
#'   these named by identifier, or a snapshot, with `identifier` missing.
#' @param identifier Name of the identifier.
#' @param add_missing What to do with a label that a set of the identifier
#'   does not have: `FALSE` (the default) makes it an error, `TRUE` adds the
#'   label to the set.
#' @param replace `TRUE` (the default) replaces all data of the identifier
#'   by `data`; `FALSE` writes only the tuples in `data` and leaves all
#'   others as they are (a zero there, or `NA` with `na = "remove"`,
#'   removes the tuple).
#' @param na What an `NA` in `data` means: `"error"` (the default),
#'   `"drop"` (leave the row out) or `"remove"` (an `NA` value removes its
#'   tuple).
#' @param duplicates What a tuple given in more than one row means:
#'   `"error"` (the default) or `"last"` (its last row is written).
#' @return Invisibly, a report of class `tavik_write_report` (a list that
#'   prints as one line): `identifier`; the integer counts `rows` (rows
#'   written), `before` and `after` (values the identifier held before and
#'   after, as the engine counts them; `NA` where it can't tell) and
#'   `removed` (tuples that held a value before and hold none after);
#'   `labels_added`, a list of the labels each set gained, named by set
#'   (`list()` when none); `dropped`, the rows `na = "drop"` left out. For a
#'   set, `rows` counts the labels given and `labels_not_given` the labels
#'   the set has that were not given.
#'
#' Errors, all inheriting from `tavik_error` (see [tavik_error] for their
#' fields):
#' * `tavik_argument_error`: a wrong argument, or an identifier that can't be
#'   written (a set or an index);
#' * `tavik_no_project`: no project is open;
#' * `tavik_unknown_identifier`: the project has no such identifier;
#' * `tavik_data_error`: the data does not fit: fields `identifier`,
#'   `column` (the column's name), `row`, `value` and `problem` (`"shape"`,
#'   `"columns"`, `"type"`, `"na"`, `"integer"`, `"text"`, `"factor"` for
#'   a factor whose codes or levels are broken, or `"duplicate"`, with the
#'   fields `tuple`, the labels named by column, and `rows`, every row of
#'   the tuple); where several cells have the problem, `rows` holds
#'   their rows;
#' * `tavik_label_error`: a label that the set lacks, an element value
#'   that is not in the range set, or a label the engine can't take into
#'   its set: fields `identifier`, `set`, `column`, `row` and `label`, as
#'   you wrote them, and for the last `reason` (`"empty"` or
#'   `"integer_range"`);
#' * `tavik_engine_error`: the engine refused: fields `identifier`, `code`
#'   and `text` (the engine's own), `restored` and `labels_added` (as in
#'   the report);
#' * `tavik_memory_error`: not enough memory for the write, which left the
#'   identifier as it was.
#'
#' Row numbers are those of `data`; where the engine reported the error,
#' its record is the `parent` field.
#' @seealso [tavik_read()], [tavik_describe()].
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#'
#' cost <- tavik_read("Cost")
#' cost$Cost <- cost$Cost * 1.1
#' tavik_write(cost, "Cost")
#'
#' # Columns named after the sets are matched by name:
#' tavik_write(cost[, c("Markets", "Plants", "Cost")], "Cost")
#'
#' # Change one value and leave the others as they are; a zero removes one.
#' # The report says what the write did:
#' report <- tavik_write(data.frame(Plants = c("Berlin", "Chicago"), Markets = c("m1", "m4"),
#'                                  Cost = c(1.5, 0)), "Cost", replace = FALSE)
#' report
#' tavik_read("Cost")
#'
#' # NA removes a tuple with na = "remove", also an element value:
#' tavik_write(data.frame(Markets = "m1", Plants = NA_character_), "PreferredPlant",
#'             replace = FALSE, na = "remove")$removed
#'
#' # A tuple given twice is an error, unless the last row should win:
#' twice <- data.frame(Plants = "Berlin", Markets = "m1", Cost = c(1, 2))
#' try(tavik_write(twice, "Cost", replace = FALSE))
#' tavik_write(twice, "Cost", replace = FALSE, duplicates = "last")$after
#'
#' # Labels into a set: those it lacks are added, in order.
#' print(tavik_write(c("Paris", "Berlin"), "Plants"))
#' tavik_write(data.frame(Markets = "m1", Plants = "Paris"), "PreferredPlant",
#'             replace = FALSE)
#' tavik_read("PreferredPlant")
#'
#' # A mistake is an error that names the column and the row:
#' bad <- data.frame(Plants = c("Berlin", NA), Markets = "m1", Cost = 1)
#' try(tavik_write(bad, "Cost"))
#' tavik_write(bad, "Cost", replace = FALSE, na = "drop")
#'
#' tavik_write(0.07, "Discount")
#' tavik_read("Discount")
#'
#' tavik_close()
tavik_write <- function(data, identifier, add_missing = FALSE, replace = TRUE,
                        na = c("error", "drop", "remove"), duplicates = c("error", "last")) {
  several <- inherits(data, "tavik_snapshot") ||
    (is.list(data) && !is.data.frame(data) && (missing(identifier) || !is.null(names(data))))
  if (several) {
    call <- sys.call()
    if (!missing(identifier)) {
      tavik_abort(
        "`identifier` must be missing when `data` is a list of several identifiers' data or a snapshot: the list's names are the identifiers.",
        "tavik_argument_error", call = call
      )
    }
    check_flag(add_missing, "add_missing")
    check_flag(replace, "replace")
    na <- check_choice(na, c("error", "drop", "remove"), "na")
    duplicates <- check_choice(duplicates, c("error", "last"), "duplicates")
    return(invisible(write_many(data, add_missing, replace, na, duplicates, call)))
  }
  # A vector of labels is checked once the identifier is known to be a set.
  if (!is_label_vector(data) || !project_open()) {
    check_writable(data, "data")
  }
  check_string(identifier, "identifier")
  check_flag(add_missing, "add_missing")
  check_flag(replace, "replace")
  na <- check_choice(na, c("error", "drop", "remove"), "na")
  duplicates <- check_choice(duplicates, c("error", "last"), "duplicates")
  require_project()
  description <- new_description(describe_identifier(identifier, "write"))
  if (is_set_kind(description$kind)) {
    if (!missing(replace) && replace) {
      tavik_abort(
        sprintf(
          paste0("`replace = TRUE` can't be used for the %s %s: writing labels adds those it ",
                 "lacks, and the engine can't take labels out of a set."),
          description$kind, identifier
        ),
        "tavik_argument_error"
      )
    }
    return(invisible(write_set_labels(data, description, identifier, na)))
  }
  check_writable(data, "data")
  write_prepared(data, description, identifier, add_missing, replace, na, duplicates)
}

# One identifier's write once its arguments are checked. na = "keep" is the
# restore's own: an NA number is written back as the value it was read from.
write_prepared <- function(data, description, identifier, add_missing, replace, na,
                           duplicates = "error") {
  prepared <- with_memory_errors(identifier, prepare_data(data, description, identifier, na))
  result <- NULL
  if (!is.null(prepared$data)) {
    options <- list(last = duplicates == "last", remove = prepared$remove)
    result <- with_memory_errors(identifier, .Call(
      tavik4r_WriteData, prepared$data, identifier, as.integer(add_missing),
      as.integer(replace), options
    ))
    if (is_fault(result)) {
      abort_write_fault(result, prepared, identifier, add_missing)
    }
  }
  invisible(new_write_report(identifier, result, prepared$dropped))
}

# The data as the write routine takes it: a scalar's value or a frame.
prepare_data <- function(data, description, identifier, na) {
  if (description$dimension == 0L) {
    prepare_scalar(data, description, identifier, na)
  } else {
    prepare_frame(data, description, identifier, na)
  }
}

# The data frame as the write routine takes it: columns in the identifier's
# order, each checked and converted, NA rows dropped if asked. `columns`,
# `rows` and `original` let a fault be reported in the user's terms.
prepare_frame <- function(data, description, identifier, na) {
  check_frame_shape(data, description, identifier)
  order <- column_order(names(data), description, identifier)
  columns <- unclass(data)[order]
  names <- names(data)[order]
  dimension <- description$dimension
  kinds <- c(ifelse(description$integer_sets, "integer_label", "label"), value_kind(description))
  targets <- c(sprintf("the set %s", description$sets),
               if (is.na(description$range)) identifier else sprintf("the range set %s", description$range))
  wheres <- sprintf("column '%s'", names)
  for (i in seq_along(columns)) {
    columns[[i]] <- as_kind(columns[[i]], kinds[[i]])
    check_kind(columns[[i]], kinds[[i]], identifier, wheres[[i]], targets[[i]], names[[i]])
  }

  for (i in seq_along(columns)) {
    check_factor(columns[[i]], identifier, names[[i]])
    columns[[i]] <- without_methods(columns[[i]])
  }

  rows <- NULL
  remove <- NULL
  dropped <- integer()
  with_na <- vapply(columns, has_na, logical(1))
  value <- dimension + 1L
  if (any(with_na)) {
    # With na = "remove" an NA value removes its tuple; an NA label has no
    # tuple to remove. With na = "keep" an NA number is a value (an engine
    # can hold NaN, and the integer R reads as NA); an element stays none.
    keeping <- na == "keep" && with_na[[value]] && kinds[[value]] %in% c("double", "integer")
    removing <- na %in% c("remove", "keep") && with_na[[value]] && !keeping
    if (removing || keeping) {
      with_na[[value]] <- FALSE
    }
    if (any(with_na) && na != "drop") {
      i <- which(with_na)[[1L]]
      abort_na(identifier, wheres[[i]], names[[i]], columns[[i]],
               if (i <= dimension) "the label" else "a value (or na = \"remove\" to remove the tuple)")
    }
    if (any(with_na)) {
      keep <- !Reduce(`|`, lapply(columns[with_na], na_mask))
      rows <- which(keep)
      dropped <- which(!keep)
      columns <- lapply(columns, `[`, keep)
    }
    if (removing) {
      remove <- na_mask(columns[[value]])
      columns[[value]] <- fill_removed(columns[[value]], remove)
    }
  }

  original <- columns
  for (i in seq_along(columns)) {
    if (kinds[[i]] %in% c("integer_label", "integer")) {
      columns[[i]] <- check_whole(columns[[i]], kinds[[i]], identifier, wheres[[i]],
                                  targets[[i]], names[[i]], rows)
    }
  }
  frame <- structure(columns, names = names, class = "data.frame",
                     row.names = .set_row_names(length(columns[[1L]])))
  list(data = frame, names = names, rows = rows, original = original, remove = remove,
       dropped = dropped)
}

prepare_scalar <- function(data, description, identifier, na) {
  if (is.data.frame(data)) {
    abort_data(identifier, "it is a scalar: give a single value, not a data frame.",
               problem = "shape")
  }
  kind <- value_kind(description)
  target <- if (is.na(description$range)) identifier else sprintf("the range set %s", description$range)
  data <- as_kind(data, kind)
  check_kind(data, kind, identifier, "the value", target)
  check_factor(data, identifier, NA_character_)
  if (has_na(data) && !(na == "keep" && kind %in% c("double", "integer"))) {
    if (na == "drop") {
      return(list(data = NULL, dropped = 1L))
    }
    if (na %in% c("remove", "keep")) {
      return(list(data = fill_removed(data, TRUE), names = NA_character_, rows = NA,
                  original = list(data), remove = TRUE, dropped = integer()))
    }
    abort_data(
      identifier,
      paste0("the value is ", na_word(data), ". Give a value, use na = \"remove\" to clear the scalar, ",
             "or na = \"drop\" to leave it as it is."),
      value = data, problem = "na"
    )
  }
  value <- if (is.factor(data)) as.character(data) else without_methods(data)
  if (kind %in% c("integer_label", "integer")) {
    value <- check_whole(value, kind, identifier, "the value", target, NA_character_, NA)
  }
  if (kind == "integer_label") {
    check_in_range(value, description, identifier, NA_character_, NA)
  }
  list(data = value, names = NA_character_, rows = NA, original = list(data), remove = NULL,
       dropped = integer())
}

# A fault of the write routine, in the user's terms: the column's name, the
# user's row and the label as written.
abort_write_fault <- function(fault, prepared, identifier, add_missing) {
  abort_write_core_fault(fault, prepared, identifier)
  column <- fault$column
  row <- fault$row
  scalar <- identical(prepared$rows, NA)
  name <- if (scalar || is.na(column)) NA_character_ else prepared$names[[column]]
  user <- if (scalar || is.na(row)) NA_integer_ else user_row(prepared$rows, row)
  written <- if (scalar) {
    prepared$original[[1L]]
  } else if (!is.na(column) && !is.na(row)) {
    prepared$original[[column]][[row]]
  }
  if (fault$kind == "label") {
    label <- if (is.null(written)) fault$label else as.character(written)
    value_column <- scalar || (!is.na(column) && column == length(prepared$names))
    abort_label(identifier, fault$set, label, name, user, value_column, add_missing,
                parent = fault_condition(fault))
  }
  if (fault$kind == "text" && !is.na(name)) {
    abort_data(identifier, sprintf("the text in column '%s' (row %d) can't be written: %s.",
                                   name, user, text_problem(fault$problem)),
               column = name, row = user, value = written, problem = "text",
               parent = fault_condition(fault))
  }
  abort_fault(fault, identifier, "write")
}

# A column as the write routine takes it without calling back into R: a
# factor of another class becomes its labels here (its as.character()
# method, if any, runs now, not under the compiled code), and other classes
# go, leaving the values. Plain factors keep their codes and levels.
without_methods <- function(x) {
  if (!is.object(x) || identical(oldClass(x), "factor") ||
      identical(oldClass(x), c("ordered", "factor"))) {
    return(x)
  }
  if (is.factor(x)) as.character(x) else unclass(x)
}
