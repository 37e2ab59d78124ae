# tavik_write() into a set: the labels the set lacks are added, in the
# order given; labels the set has and the data lacks stay (the engine can't
# take a label out of a set).
write_set_labels <- function(data, description, identifier, na) {
  column <- NA_character_
  if (is.data.frame(data)) {
    names_ok <- c(description$name, make.names(description$name), identifier)
    if (length(data) != 1L || !(names(data) %in% names_ok)) {
      abort_data(
        identifier,
        sprintf("give the labels as a vector, or as a data frame with one column named %s, not %s.",
                description$name, describe(data)),
        problem = "columns"
      )
    }
    column <- names(data)
    data <- data[[1L]]
  }
  integers <- isTRUE(description$integer_sets[[1L]])
  where <- if (is.na(column)) "the labels" else sprintf("column '%s'", column)
  target <- sprintf("the set %s", identifier)
  check_kind(data, if (integers) "integer_label" else "label", identifier, where, target, column)
  check_factor(data, identifier, column)
  dropped <- integer()
  rows <- NULL
  if (has_na(data)) {
    missing <- na_mask(data)
    if (na != "drop") {
      row <- which(missing)[[1L]]
      abort_data(identifier,
                 sprintf("%s has NA in row %d.\nGive the label, leave it out, or use na = \"drop\".",
                         where, row),
                 column = column, row = row, value = NA, problem = "na")
    }
    dropped <- which(missing)
    rows <- which(!missing)
    data <- data[!missing]
  }
  labels <- if (is.factor(data)) as.character(data) else data
  if (is.character(labels)) {
    labels <- utf8_labels(labels, identifier, column, rows)
  }
  if (integers) {
    labels <- check_whole(labels, "integer_label", identifier, where, target, column, rows)
  }
  result <- with_memory_errors(identifier, .Call(tavik4r_AddLabels, identifier, labels))
  if (is_fault(result)) {
    if (result$kind == "bad_label") {
      abort_bad_label(result, identifier, column, user_row(rows, result$row))
    }
    if (result$kind == "refused") {
      abort_write_refusal(result, identifier)
    }
    if (result$kind == "text") {
      row <- user_row(rows, result$row)
      abort_data(identifier, sprintf("the label in row %d can't be written: %s", row, result$message),
                 column = column, row = row, value = labels[[result$row]], problem = "text",
                 parent = fault_condition(result))
    }
    abort_fault(result, identifier, "write")
  }
  new_write_report(
    identifier,
    list(rows = length(labels), before = result$before, after = result$after, removed = 0L,
         added_sets = rep(description$sets[[1L]], length(result$added)),
         added_labels = result$added),
    dropped,
    extra = list(labels_not_given = as.integer(result$not_given))
  )
}

# Labels as UTF-8 for the routine, which then meets no text R can't
# translate.
utf8_labels <- function(labels, identifier, column, rows) {
  why <- NULL
  bad <- which(Encoding(labels) == "bytes")
  if (length(bad)) {
    why <- "it is marked as bytes, which R can't translate"
  } else {
    labels <- enc2utf8(labels)
    bad <- which(!validUTF8(labels))
    if (length(bad)) why <- "it is not valid UTF-8"
  }
  if (!is.null(why)) {
    row <- user_row(rows, bad[[1L]])
    abort_data(identifier, sprintf("the label in row %d can't be written: %s.", row, why),
               column = column, row = row, value = labels[[bad[[1L]]]], problem = "text")
  }
  labels
}
