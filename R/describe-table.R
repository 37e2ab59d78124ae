#' Descriptions as a table
#'
#' Turns what [tavik_describe()] returns, for one identifier or several,
#' into a data frame of one row per identifier: an overview of a project's
#' identifiers to sort, filter or join like any other table.
#'
#' @param x A description (class `tavik_description`) or several (class
#'   `tavik_descriptions`), as [tavik_describe()] returns them.
#' @param row.names `NULL` (rows numbered) or the names of the rows.
#' @param optional,... Not used; there for the generic [as.data.frame()].
#' @return A data frame with the columns
#' * `name`: the identifier's full name, with its scope (`"Plant::Area::Stock"`),
#'   as [tavik_read()] and [tavik_write()] take it;
#' * `kind`: `"set"`, `"index"`, `"parameter"`, `"variable"`, `"element
#'   parameter"`, `"element variable"` or `"string parameter"`;
#' * `storage`: the type of the values, `"double"`, `"integer"`, `"string"`
#'   or `"element"`; `NA` for sets and indices;
#' * `dimension`: the number of sets the identifier runs over (integer), 0
#'   for a scalar;
#' * `sets`: the sets it runs over, joined with `", "` (`""` for a scalar;
#'   the set itself for a set, the set it runs over for an index);
#' * `range`: the range set of element values, `NA` otherwise;
#' * `count`: the number of stored values, or of elements for a set or an
#'   index (double, so that any count fits), `NA` when the engine does not
#'   say.
#'
#' Printed, several descriptions show as this table, with every count
#' written out in full with thousands separators and `-` for what is `NA`
#' or empty.
#' @seealso [tavik_describe()].
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#' overview <- tavik_describe(c("Cost", "Capacity", "Discount", "PreferredPlant",
#'                              "PlantManager", "Plants", "p"))
#' overview
#' as.data.frame(overview)
#' as.data.frame(tavik_describe("Cost"))
#' table <- as.data.frame(overview)
#' table[table$kind == "parameter", c("name", "dimension", "count")]
#' tavik_close()
as.data.frame.tavik_description <- function(x, row.names = NULL, optional = FALSE, ...) {
  description_table(list(x), row.names)
}

#' @rdname as.data.frame.tavik_description
#' @export
as.data.frame.tavik_descriptions <- function(x, row.names = NULL, optional = FALSE, ...) {
  description_table(x, row.names)
}

new_descriptions <- function(descriptions) {
  structure(descriptions, class = c("tavik_descriptions", "list"))
}

# A part of several descriptions is still several descriptions.
#' @export
`[.tavik_descriptions` <- function(x, i) {
  new_descriptions(unclass(x)[i])
}

#' @export
format.tavik_descriptions <- function(x, ...) {
  table <- description_table(x)
  shown <- function(v) ifelse(is.na(v) | v == "", "-", v)
  cells <- list(
    name = table$name, kind = table$kind, storage = shown(table$storage),
    dimension = as.character(table$dimension), sets = shown(table$sets),
    range = shown(table$range), count = format_count(table$count, unknown = "-")
  )
  right <- c("dimension", "count")
  columns <- lapply(names(cells), function(column) {
    format(c(column, cells[[column]]), justify = if (column %in% right) "right" else "left")
  })
  n <- length(x)
  c(sprintf("<tavik descriptions> %d identifier%s", n, if (n == 1L) "" else "s"),
    if (n > 0L) do.call(paste, c(columns, sep = "  ")))
}

#' @export
print.tavik_descriptions <- function(x, ...) {
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

description_table <- function(descriptions, row.names = NULL) {
  descriptions <- unname(unclass(descriptions))
  field <- function(name, cast, type) vapply(descriptions, function(d) cast(d[[name]]), type)
  data.frame(
    name = field("full_name", as.character, ""),
    kind = field("kind", as.character, ""),
    storage = field("storage", as.character, ""),
    dimension = field("dimension", as.integer, 0L),
    sets = vapply(descriptions, function(d) paste(d$sets, collapse = ", "), ""),
    range = field("range", as.character, ""),
    count = field("count", as.double, 0),
    row.names = row.names,
    stringsAsFactors = FALSE
  )
}

# Counts in full, with thousands separators, so that a million and a few
# hundred thousand read alike (format() would give 1e+06 for the first).
format_count <- function(count, unknown = "unknown") {
  ifelse(is.na(count), unknown, formatC(count, format = "f", digits = 0, big.mark = ","))
}
