# The one rule for naming the columns of an identifier's data frame, shared
# by tavik_read() (which names its result), tavik_describe() (`columns`)
# and tavik_write() (which matches them): a label column per set, named
# exactly as the engine names the set, a set used twice getting ".1", then
# the value column, named after the identifier (after the range set for
# element values). Names that are not syntactic R names stay as they are.

# `d` is the list of the Describe routine.
identifier_columns <- function(d) {
  if (is_set_kind(d$kind) || d$dimension == 0L) {
    return(character())
  }
  value <- if (nzchar(d$range)) d$range else d$name
  unique_columns(c(d$sets, value))
}

# A repeated name gets ".1", ".2", ... as make.unique() would give, but in
# the encoding of the name: make.unique() would turn letters the locale
# lacks into "<U+00E4>" escapes.
unique_columns <- function(x) {
  out <- x
  for (i in which(duplicated(x))) {
    k <- 1L
    repeat {
      candidate <- paste0(x[[i]], ".", k)
      if (!candidate %in% out) break
      k <- k + 1L
    }
    out[[i]] <- candidate
  }
  out
}

# The names data.frame() gives the same columns (check.names = TRUE), so a
# frame built by hand is matched too.
column_forms <- function(columns) make.names(columns, unique = TRUE)

# Positions in `column_names` of the label columns named by `columns`
# (exactly, or else all in the form data.frame() gives them), or NULL.
match_label_columns <- function(column_names, columns, dimension) {
  labels <- seq_len(dimension)
  for (names_as in list(columns, column_forms(columns))) {
    at <- match(names_as[labels], column_names)
    if (!anyNA(at) && !anyDuplicated(at)) {
      return(at)
    }
  }
  NULL
}
