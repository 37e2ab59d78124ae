#' What changed between two reads of an identifier
#'
#' Compares two reads of one identifier, as [tavik_read()] gives them, tuple
#' by tuple: the label columns are all columns but the last, which holds the
#' values. A tuple held by only one side is `"added"` or `"removed"` (a
#' tuple that is absent is absent, not zero); a tuple held by both with
#' different values is `"changed"`.
#'
#' Labels are compared as labels: a factor column and a character column of
#' the same labels are equal. The label columns of the result are factors
#' only when both inputs have them as factors (their levels joined, `old`'s
#' first); otherwise character, and integer labels stay integer.
#'
#' Two single values (scalars) give no row when they are equal and one row
#' otherwise. Two character vectors of other lengths are the labels of a
#' set, compared by label: the result has a `label` and a `change` column.
#'
#' Two snapshots ([tavik_snapshot()]) give a list of such frames, one for
#' each identifier they share, named by identifier; there the snapshot's
#' descriptions tell sets from scalars.
#'
#' @param old,new Two reads of the same identifier: data frames with the
#'   same column names, single values, or label vectors of a set; or two
#'   snapshots.
#' @param tolerance Doubles that differ by at most this much are equal. A
#'   single number, zero or more.
#' @return A data frame with the label columns, then `old`, `new` and
#'   `change` (a factor with levels `"added"`, `"removed"`, `"changed"`), one
#'   row per tuple that differs: first the tuples of `old` in their order,
#'   then those only `new` holds, in theirs. `old` is `NA` for an added
#'   tuple and `new` for a removed one.
#' @seealso [tavik_read()], [tavik_write()].
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project("transport"))
#' base <- tavik_read("Cost")
#' variant <- base[-1, ]
#' variant$Cost[2] <- variant$Cost[2] * 2
#' variant <- rbind(variant, data.frame(Plants = "Chicago", Markets = "m1", Cost = 9))
#' tavik_diff(base, variant)
#' tavik_diff(0.05, 0.06)
#' tavik_close()
tavik_diff <- function(old, new, tolerance = 0) {
  call <- sys.call()
  if (!is.numeric(tolerance) || length(tolerance) != 1L || is.na(tolerance) ||
      tolerance < 0) {
    tavik_abort(
      sprintf("`tolerance` must be a single number, zero or more, not %s.",
              describe(tolerance)),
      "tavik_argument_error", call = call
    )
  }
  if (inherits(old, "tavik_snapshot") && inherits(new, "tavik_snapshot")) {
    shared <- intersect(names(old$data), names(new$data))
    diffs <- lapply(shared, function(name) {
      set <- old$descriptions[[name]]$kind %in% c("set", "index")
      diff_one(old$data[[name]], new$data[[name]], tolerance, call, set)
    })
    names(diffs) <- shared
    return(diffs)
  }
  diff_one(old, new, tolerance, call)
}

# set: whether two vectors are a set's labels (TRUE), scalars (FALSE), or
# to be told apart by their lengths (NA).
diff_one <- function(old, new, tolerance, call, set = NA) {
  if (is.data.frame(old) && is.data.frame(new)) {
    return(diff_frames(old, new, tolerance, call))
  }
  if (is_plain_vector(old) && is_plain_vector(new)) {
    if (!isTRUE(set) && length(old) == 1L && length(new) == 1L) {
      return(diff_scalars(old, new, tolerance))
    }
    if (!isFALSE(set) && is_set_labels(old) && is_set_labels(new)) {
      return(diff_sets(old, new))
    }
  }
  tavik_abort(
    sprintf(
      "`old` and `new` must both be data frames, single values or label vectors of a set, not %s and %s.",
      describe(old), describe(new)
    ),
    "tavik_argument_error", call = call
  )
}

is_plain_vector <- function(x) {
  is.atomic(x) && is.null(dim(x)) && (is.null(oldClass(x)) || is.factor(x))
}

is_set_labels <- function(x) {
  is.character(x) || is.factor(x) || is.integer(x)
}

diff_frames <- function(old, new, tolerance, call) {
  if (!identical(names(old), names(new))) {
    tavik_abort(
      sprintf(
        "`old` and `new` must have the same columns: `old` has %s, `new` has %s.",
        paste0("'", names(old), "'", collapse = ", "),
        paste0("'", names(new), "'", collapse = ", ")
      ),
      "tavik_argument_error", call = call
    )
  }
  width <- ncol(old)
  labels <- seq_len(width - 1L)
  keys <- tuple_keys(old[labels], new[labels])
  for (side in list(list(keys$old, "old"), list(keys$new, "new"))) {
    repeated <- anyDuplicated(side[[1]])
    if (repeated > 0L) {
      tavik_abort(
        sprintf("`%s` holds the tuple of row %d twice; a read holds each tuple once.",
                side[[2]], repeated),
        "tavik_argument_error", call = call
      )
    }
  }
  in_new <- match(keys$old, keys$new)
  kept <- !is.na(in_new)
  differs <- rep(TRUE, length(in_new))
  differs[kept] <- !values_equal(old[[width]][kept], new[[width]][in_new[kept]], tolerance)
  old_rows <- which(differs)
  added_rows <- which(is.na(match(keys$new, keys$old)))

  change <- factor(
    c(ifelse(kept[old_rows], "changed", "removed"), rep("added", length(added_rows))),
    levels = c("added", "removed", "changed")
  )
  result <- lapply(labels, function(j) {
    join_values(old[[j]][old_rows], new[[j]][added_rows])
  })
  names(result) <- names(old)[labels]
  result$old <- join_values(
    old[[width]][old_rows], old[[width]][0L][rep(NA_integer_, length(added_rows))]
  )
  new_of_old <- in_new[old_rows]
  result$new <- join_values(new[[width]][new_of_old], new[[width]][added_rows])
  result$change <- change
  as_frame(result, length(change))
}

diff_scalars <- function(old, new, tolerance) {
  if (values_equal(old, new, tolerance)) {
    return(as_frame(list(old = old[0L], new = new[0L],
                         change = factor(character(), c("added", "removed", "changed"))), 0L))
  }
  as_frame(list(old = old, new = new,
                change = factor("changed", c("added", "removed", "changed"))), 1L)
}

diff_sets <- function(old, new) {
  old_labels <- labels_of(old)
  new_labels <- labels_of(new)
  removed <- old_labels[is.na(match(old_labels, new_labels))]
  added <- new_labels[is.na(match(new_labels, old_labels))]
  label <- c(removed, added)
  if (is.factor(old) && is.factor(new)) {
    label <- factor(label, levels = union(levels(old), levels(new)))
  }
  as_frame(list(
    label = label,
    change = factor(rep(c("removed", "added"), c(length(removed), length(added))),
                    levels = c("added", "removed", "changed"))
  ), length(label))
}

# Labels as the values they stand for: a factor's labels, integers as they
# are, so that a factor read and a character read of one set compare equal.
labels_of <- function(x) {
  if (is.factor(x)) as.character(x) else x
}

# One integer per tuple, equal exactly when the tuples are equal, for both
# sides at once. Each column is coded by its labels and the codes are
# folded in column by column, renumbering after each step so the numbers
# stay far below 2^53: linear in the rows.
tuple_keys <- function(old, new) {
  n_old <- nrow(old)
  key <- rep(1, n_old + nrow(new))
  for (j in seq_along(old)) {
    values <- c(labels_of(old[[j]]), labels_of(new[[j]]))
    codes <- match(values, unique(values))
    folded <- (key - 1) * (max(codes, 0L) + 1) + codes
    key <- match(folded, unique(folded))
  }
  list(old = key[seq_len(n_old)], new = key[n_old + seq_len(nrow(new))])
}

values_equal <- function(a, b, tolerance) {
  if (is.factor(a) || is.factor(b)) {
    a <- as.character(a)
    b <- as.character(b)
  }
  same_na <- is.na(a) & is.na(b)
  equal <- if (is.double(a) || is.double(b)) {
    abs(a - b) <= tolerance | a == b
  } else {
    a == b
  }
  same_na | (!is.na(equal) & equal)
}

# A column of the result: old's rows, then the added rows of new; factors
# only when both are, over both sets of levels.
join_values <- function(first, second) {
  if (is.factor(first) && is.factor(second)) {
    levels <- union(levels(first), levels(second))
    return(factor(c(as.character(first), as.character(second)), levels = levels))
  }
  c(labels_of(first), labels_of(second))
}

as_frame <- function(columns, rows) {
  structure(columns, class = "data.frame", row.names = .set_row_names(rows))
}
