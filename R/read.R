#' Read the data of engine identifiers
#'
#' Reads an identifier of the open project. An identifier over one or more
#' sets becomes a data frame with one column per index, named exactly after
#' its set as the engine names it, without scope (`Plant-Area` stays
#' `Plant-Area`; a set used twice gives `Cities` and `Cities.1`), as
#' [tavik_describe()] gives them in `columns`, and a value column
#' named after the identifier (after the range set, for element values),
#' with one row per stored value. A scalar identifier becomes a vector of
#' length 1; an element scalar with no element reads as `NA`. A set, or an
#' index, reads as its labels in the engine's order.
#'
#' Labels of sets that are subsets of `Integers` come as integers, other
#' labels and texts as strings in UTF-8. The engine stores data sparsely:
#' zeros, empty texts and tuples without an element are not stored, so they
#' have no row.
#'
#' With `labels = "factor"`, the labels of every set that is not a set of
#' integers come as factors whose levels are all the set's labels in the
#' engine's order: a label has the same code in every read of its set, and
#' the labels sort and plot in the model's order. Element values are
#' factors over their range set, a set read this way is a factor of its
#' labels. Sets of integers stay integer. [tavik_write()] takes such frames
#' back as they are.
#'
#' @param identifier Name of the identifier, as the engine knows it (a scoped
#'   name such as `"Plant::Area::Stock"` works too). Several names read
#'   several identifiers.
#' @param labels How labels of sets that are not sets of integers come:
#'   `"character"` (the default) or `"factor"`.
#' @return For one name, the identifier's data frame, length-1 vector or
#'   set labels (a character vector, or an integer vector for a set of
#'   integers). For several names, a list of these, named by the
#'   identifiers.
#'
#'   Errors, all inheriting from `tavik_error`: `tavik_no_project` with no
#'   project open, `tavik_unknown_identifier` for a name the project does
#'   not have, `tavik_engine_error` when the engine refuses the read (its
#'   `code` and `text` fields hold the engine's own).
#' @section Progress:
#' A read that runs for a while shows a progress bar, drawn by the cli
#' package, with the identifier's name, the rows read and, when the engine
#' tells how many there are, the time left. cli's options decide whether
#' and when: the bar appears once the read has run for
#' `getOption("cli.progress_show_after")` seconds (2 by default), and
#' `options(cli.progress_show_after = Inf)` turns bars off. The bar changes
#' nothing in the result, and a bar that shows nothing prints nothing.
#' @seealso [tavik_describe()] to learn what an identifier is,
#'   [tavik_write()].
#' @export
#' @examples
#' tavik_load_and_open(tavik_example_engine(), tavik_example_project())
#' tavik_read("Cost")
#' tavik_read("Discount")
#' tavik_read("Plants")
#' tavik_read("Years")
#' str(tavik_read(c("Capacity", "Demand")))
#' str(tavik_read("Cost", labels = "factor"))
#' tavik_close()
tavik_read <- function(identifier, labels = c("character", "factor")) {
  check_names(identifier, "identifier")
  labels <- check_choice(labels, c("character", "factor"), "labels")
  require_project()
  as_factors <- labels == "factor"
  if (length(identifier) == 1L) {
    return(read_one(identifier, as_factors))
  }
  data <- lapply(identifier, read_one, as_factors = as_factors)
  names(data) <- identifier
  data
}

read_one <- function(identifier, as_factors = FALSE) {
  description <- describe_identifier(identifier, "read")
  set <- is_set_kind(description$kind)
  if (set) {
    data <- checked(.Call(tavik4r_ReadSet, identifier), identifier, "read")
  } else {
    data <- checked(.Call(tavik4r_ReadData, identifier, as_factors), identifier, "read")
  }
  if (is.data.frame(data)) {
    names(data) <- identifier_columns(description)
  }
  element_scalar <- description$kind %in% c("element parameter", "element variable") && description$dimension == 0L
  if (as_factors && is.character(data) && (set || element_scalar)) {
    # A set's labels are its levels; an element scalar's value is one of
    # its range set's. Frames come with their factors made.
    levels <- if (set) data else read_one(description$range)
    data <- factor(data, levels = levels)
  }
  data
}
