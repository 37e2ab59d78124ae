# How tavik_write() tells what is wrong with the data: every bad cell of a
# kind counted with its first rows, values shown so that they can be told
# apart, NaN as NaN.

# "row 4", or "3 rows: 2, 4, 5" (the first five, then "...").
rows_text <- function(rows) {
  if (length(rows) == 1L) {
    return(sprintf("row %d", rows))
  }
  shown <- paste(rows[seq_len(min(5L, length(rows)))], collapse = ", ")
  sprintf("%s rows: %s%s", format_count(length(rows)), shown,
          if (length(rows) > 5L) ", ..." else "")
}

# A number with as many digits as it takes to tell it from its neighbours
# (3.0000000000000004 is not 3).
show_number <- function(x) {
  if (!is.double(x) || !is.finite(x)) {
    return(format(x))
  }
  for (digits in 15:17) {
    shown <- format(x, digits = digits)
    if (as.numeric(shown) == x) break
  }
  shown
}

# What the missing cells are: NA, NaN or both.
na_word <- function(x) {
  nan <- if (is.double(x)) is.nan(x) else logical(length(x))
  if (all(nan)) "NaN" else if (any(nan)) "NA or NaN" else "NA"
}

# Rows of `x` (user rows, as the frame given) that are NA, as an error;
# `give` says what to give instead.
abort_na <- function(identifier, where, column, x, give) {
  bad <- which(na_mask(x))
  abort_data(
    identifier,
    sprintf("%s has %s in %s.\nGive %s, leave the row%s out, or use na = \"drop\".",
            where, na_word(x[bad]), rows_text(bad), give, if (length(bad) > 1L) "s" else ""),
    column = column, row = bad[[1L]], value = x[[bad[[1L]]]], problem = "na", rows = bad
  )
}

# A logical column or value that is all NA (what data.frame(x = NA) or an
# empty join gives) is missing data of whatever type the target takes, so
# the NA rules apply to it as to any other NA.
as_kind <- function(x, kind) {
  if (!is.logical(x) || is.object(x) || !all(is.na(x))) {
    return(x)
  }
  switch(kind,
    label = , string = as.character(x),
    integer_label = , integer = as.integer(x),
    double = as.double(x),
    x
  )
}
