# Checks for tables of cases. Each case runs its call through condition_of()
# and checks what came back under the case's label, so a case that raises
# another error or none fails on its own and the table goes on to report
# every later case (an error escaping a test_that() would hide them all).

# What a call gave, in words: its error's class and message, or no error
# (condition_of() gives NULL then, a plain tryCatch() the call's value).
outcome_text <- function(condition) {
  if (!inherits(condition, "condition")) {
    return("no error")
  }
  sprintf("%s: %s", class(condition)[[1]], conditionMessage(condition))
}

# Whether the condition is an error of every one of the classes; a failure
# names the case, the classes expected and what came instead.
expect_raised <- function(condition, class, label) {
  if (inherits(condition, "error") && all(vapply(class, inherits, NA, x = condition))) {
    succeed()
    return(invisible(TRUE))
  }
  fail(sprintf("%s: expected an error of class %s, got %s", label,
               paste(class, collapse = " and "), outcome_text(condition)))
  invisible(FALSE)
}

expect_not_raised <- function(condition, label) {
  if (!inherits(condition, "error")) {
    succeed()
    return(invisible(TRUE))
  }
  fail(sprintf("%s: expected no error, got %s", label, outcome_text(condition)))
  invisible(FALSE)
}
