# What a write did, as tavik_write() returns it.

new_write_report <- function(identifier, result, dropped, extra = list()) {
  count <- function(name) if (is.null(result)) 0L else as.integer(result[[name]])
  before <- if (is.null(result)) NA_integer_ else count("before")
  report <- c(
    list(
      identifier = identifier,
      rows = count("rows"),
      before = before,
      after = if (is.null(result)) before else count("after"),
      removed = count("removed"),
      labels_added = if (is.null(result)) list() else
        labels_by_set(result$added_sets, result$added_labels),
      dropped = as.integer(dropped %||% integer())
    ),
    extra
  )
  structure(report, class = c("tavik_write_report", "list"))
}

`%||%` <- function(x, y) if (is.null(x)) y else x

#' @export
format.tavik_write_report <- function(x, ...) {
  plural <- function(n, what) {
    if (is.na(n)) sprintf("? %ss", what) else sprintf("%d %s%s", n, what, if (n == 1L) "" else "s")
  }
  text <- if (is.null(x$labels_not_given)) {
    sprintf("%s: %s written", x$identifier, plural(x$rows, "row"))
  } else {
    sprintf("%s: %s given", x$identifier, plural(x$rows, "label"))
  }
  if (is.null(x$labels_not_given)) {
    text <- sprintf("%s; %s before, %s after (%s removed)", text, plural(x$before, "value"),
                    if (is.na(x$after)) "?" else x$after, if (is.na(x$removed)) "?" else x$removed)
  } else {
    text <- sprintf("%s; %s before, %s after", text, plural(x$before, "label"), x$after)
  }
  if (length(x$labels_added)) {
    text <- sprintf("%s; labels added to %s", text, format_labels_by_set(x$labels_added))
  }
  if (!is.null(x$labels_not_given) && x$labels_not_given > 0L) {
    text <- sprintf("%s; %s of the set not given stay%s", text,
                    plural(x$labels_not_given, "label"), if (x$labels_not_given == 1L) "s" else "")
  }
  if (length(x$dropped)) {
    text <- sprintf("%s; %s with NA left out", text, plural(length(x$dropped), "row"))
  }
  text
}

#' @export
print.tavik_write_report <- function(x, ...) {
  cat(format(x), "\n", sep = "")
  invisible(x)
}
