# Which column of a data frame is which for tavik_write(): the label
# columns in the identifier's order, then the value column.

# Column indices of `data` in the identifier's order. Label columns named
# as tavik_read() names them (or as data.frame() makes those names) are
# taken by name, whatever their order; with no such names, by position.
column_order <- function(column_names, description, identifier) {
  dimension <- description$dimension
  positional <- seq_len(dimension + 1L)
  labels <- match_label_columns(column_names, description$columns, dimension)
  if (!is.null(labels)) {
    return(c(labels, setdiff(positional, labels)))
  }
  expected <- description$columns[seq_len(dimension)]
  known <- c(expected, column_forms(description$columns)[seq_len(dimension)], description$sets)
  found <- column_names[!is.na(column_names) & column_names %in% known]
  if (!length(found)) {
    return(positional)
  }
  missing <- expected[!expected %in% column_names &
                        !column_forms(description$columns)[seq_len(dimension)] %in% column_names]
  twice <- unique(found[duplicated(found)])
  abort_data(
    identifier,
    sprintf(
      paste0(
        "the columns named after its sets (%s) don't match its domain, which needs ",
        "one label column for each of %s:%s%s\n",
        "Name the label columns %s, in any order, or give them names that are not ",
        "set names to take them by position."
      ),
      listing(found), listing(description$sets),
      if (length(missing)) sprintf(" no column %s.", quoted(missing)) else "",
      if (length(twice)) sprintf(" %s given twice.", quoted(twice)) else "",
      listing(expected)
    ),
    problem = "columns"
  )
}

# The data frame's width and column lengths must fit the identifier.
check_frame_shape <- function(data, description, identifier) {
  dimension <- description$dimension
  if (!is.data.frame(data)) {
    abort_data(
      identifier,
      sprintf(
        "it runs over %s: give a data frame with the columns %s, not %s.",
        listing(description$sets), listing(description$columns), describe(data)
      ),
      problem = "shape"
    )
  }
  if (length(data) != dimension + 1L) {
    abort_data(
      identifier,
      sprintf(
        paste0(
          "it runs over %d set%s (%s), so the data frame needs %d columns, one per set ",
          "and the values (%s), not %d.%s"
        ),
        dimension, if (dimension == 1L) "" else "s", listing(description$sets),
        dimension + 1L, listing(description$columns), length(data),
        odd_columns(names(data), description)
      ),
      problem = "shape"
    )
  }
  # A column that is a matrix or a data frame has as many rows as it says,
  # not as many as its length.
  rows <- vapply(unclass(data), function(x) as.double(NROW(x)), double(1), USE.NAMES = FALSE)
  uneven <- which(rows != rows[[1L]])
  if (length(uneven)) {
    abort_data(
      identifier,
      sprintf("the data frame's columns differ in length: '%s' has %s rows, '%s' has %s.",
              names(data)[[1L]], format_count(rows[[1L]]), names(data)[[uneven[[1L]]]],
              format_count(rows[[uneven[[1L]]]])),
      column = names(data)[[uneven[[1L]]]], problem = "shape"
    )
  }
  invisible(data)
}

# Which columns are missing or extra, where the names tell.
odd_columns <- function(column_names, description) {
  if (is.null(column_names)) {
    return("")
  }
  columns <- description$columns
  forms <- column_forms(columns)
  known <- !is.na(column_names) & (column_names %in% columns | column_names %in% forms)
  if (!any(known)) {
    return("")
  }
  missing <- columns[!columns %in% column_names & !forms %in% column_names]
  if (length(column_names) < length(columns) && length(missing)) {
    return(sprintf(" Missing: %s.", quoted(missing)))
  }
  if (length(column_names) > length(columns) && any(!known)) {
    extra <- column_names[!known]
    return(sprintf(" %s %s not one of them.", quoted(extra), if (length(extra) == 1L) "is" else "are"))
  }
  ""
}

listing <- function(x) {
  if (length(x)) paste(x, collapse = ", ") else "none"
}

quoted <- function(x) paste0("'", x, "'", collapse = ", ")
