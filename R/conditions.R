# Errors a user can act on carry a class of their own, so calling code can
# catch them with tryCatch(..., tavik_label_error = ...) and read their
# fields. Every error the exported functions raise inherits "tavik_error"
# and carries the call of the exported function the user called, so try()
# prints "Error in tavik_write(...)". Where an underlying condition exists
# it stays reachable as `parent`.
tavik_abort <- function(message, class, ..., call = user_call()) {
  condition <- structure(
    list(message = message, call = call, ...),
    class = c(class, "tavik_error", "error", "condition")
  )
  stop(condition)
}

# The call of the innermost exported function that was called from outside
# the package (tavik_load_and_open() calling tavik_load() reports the
# former), or NULL.
user_call <- function() {
  ns <- topenv(environment(user_call))
  exported <- mget(getNamespaceExports(ns), envir = ns, inherits = FALSE)
  parents <- sys.parents()
  for (i in rev(seq_along(parents))) {
    f <- sys.function(i)
    if (!any(vapply(exported, identical, logical(1), f))) {
      next
    }
    caller <- if (parents[[i]] == 0L) globalenv() else sys.frame(parents[[i]])
    if (!identical(topenv(caller), ns)) {
      return(sys.call(i))
    }
  }
  NULL
}

# The compiled routines behind the R functions report every failure as a
# record of class "tavik_fault": a kind and fields, never text for R to
# read.
is_fault <- function(x) inherits(x, "tavik_fault")

# The routine's result, or the classed error for its fault record.
checked <- function(result, identifier, action) {
  if (is_fault(result)) {
    abort_fault(result, identifier, action)
  }
  result
}

# A fault record as a condition, kept as the `parent` of the error raised
# for it.
fault_condition <- function(fault) {
  fields <- unclass(fault)
  structure(
    c(list(message = fields$message, call = NULL), fields[names(fields) != "message"]),
    class = c("tavik_fault", "error", "condition")
  )
}

# The engine's own words for a refusal.
engine_reason <- function(code, text) {
  if (is.na(code)) "the engine gave no reason" else sprintf("engine error %d: %s", code, text)
}

# Raises the error for a fault record that no more specific handler took.
abort_fault <- function(fault, identifier, action) {
  parent <- fault_condition(fault)
  switch(fault$kind,
    identifier = tavik_abort(
      sprintf("Can't %s '%s': the engine gives no handle for it (%s).",
              action, identifier, engine_reason(fault$code, fault$text)),
      "tavik_unknown_identifier",
      identifier = identifier, code = fault$code, text = fault$text, parent = parent
    ),
    shape = ,
    text = tavik_abort(
      sprintf("Can't %s '%s': %s", action, identifier, fault_problem(fault)),
      "tavik_data_error",
      identifier = identifier, column = NA_character_, row = fault$row,
      value = NULL, problem = fault$kind, parent = parent
    ),
    label = tavik_abort(
      sprintf("Can't %s '%s': the label '%s' is not in the set %s.",
              action, identifier, fault$label, fault$set),
      "tavik_label_error",
      identifier = identifier, set = fault$set, column = NA_character_, row = fault$row,
      label = fault$label, parent = parent
    ),
    tavik_abort(
      refusal_message(fault, identifier, action),
      "tavik_engine_error",
      identifier = identifier, code = fault$code, text = fault$text,
      restored = isTRUE(fault$restored), parent = parent
    )
  )
}

# What is wrong with the data, from the fault's problem and counts.
fault_problem <- function(fault) {
  column <- if (is.na(fault$column)) "a column" else sprintf("column %d", fault$column)
  switch(fault$problem %|% "",
    width = sprintf("it needs a data frame of %s columns, not %s.",
                    format_count(fault$expected), format_count(fault$found)),
    lengths = sprintf("the data frame's columns differ in length: column 1 has %s rows, %s has %s.",
                      format_count(fault$expected), column, format_count(fault$found)),
    scalar_width = sprintf("it is a scalar: give a single value, not %s columns.",
                           format_count(fault$found)),
    no_row = "it is a scalar: give a value, not an empty column.",
    too_many_rows = sprintf("the data frame has %s rows, more than one write takes (%s).",
                            format_count(fault$found), format_count(fault$expected)),
    bytes = , utf8 = , native = sprintf("the text in %s (row %d) can't be written: %s.",
                                        column, fault$row, text_problem(fault$problem)),
    "the data does not fit it."
  )
}

text_problem <- function(problem) {
  switch(problem,
    bytes = "it is marked as \"bytes\", which R can't translate",
    utf8 = "it is not valid UTF-8",
    native = "it is not valid in the native encoding"
  )
}


refusal_message <- function(fault, identifier, action) {
  if (fault$kind %in% c("error", "unknown")) {
    what <- if (identical(fault$problem, "memory")) "there is not enough memory" else fault$text
    return(sprintf("Can't %s '%s': %s.", action, identifier, what))
  }
  refused <- sprintf("The engine refused to %s '%s' (%s)", action, identifier,
                     engine_reason(fault$code, fault$text))
  holds <- fault$holds %|% ""
  if (holds == "previous") {
    return(sprintf("%s; its previous data is restored (%s).", refused,
                   counted(fault$previous, "value")))
  }
  if (holds == "") {
    return(paste0(refused, "."))
  }
  now <- switch(holds,
    first_rows = sprintf("now holds the first %s of the %s written",
                         counted(fault$held, "row"), format_count(fault$rows)),
    some_previous = sprintf("now holds %s of its %s previous ones",
                            counted(fault$held, "value"), format_count(fault$previous)),
    other_values = "now holds other values in some of the tuples written",
    another_value = "now holds another value",
    "may now hold another value"
  )
  sprintf("%s and then refused to restore its previous data (%s): '%s' %s.", refused,
          engine_reason(fault$restore_code, fault$restore_text), identifier, now)
}

counted <- function(n, what) {
  sprintf("%s %s%s", format_count(n), what, if (identical(n, 1)) "" else "s")
}

`%|%` <- function(x, y) if (is.null(x) || is.na(x)) y else x
