# Failures of the R functions: each is a classed condition worded in R from
# the fields the compiled code reports, with the call the user made.

frame <- function(...) data.frame(..., check.names = FALSE, stringsAsFactors = FALSE)

# A table of cases: each reports its own failures, none stops the others.
check_conditions <- function(cases, env = parent.frame()) {
  for (case in cases) {
    open_project()
    case$setup()
    error <- condition_of(eval(case$call, env))
    sim_reset()
    label <- case$label
    if (!inherits(error, case$class)) {
      fail(sprintf("%s: expected a %s, got %s", label, case$class,
                   if (is.null(error)) "no error" else paste(class(error), collapse = "/")))
      next
    }
    expect_s3_class(error, "tavik_error")
    expect_identical(conditionMessage(error), case$message, label = label)
    expect_identical(error$call, case$call, label = label)
    for (field in names(case$fields)) {
      expect_identical(error[[field]], case$fields[[field]], label = paste(label, field))
    }
    for (field in names(case$record)) {
      expect_identical(error$parent[[field]], case$record[[field]],
                       label = paste(label, "record", field))
    }
  }
}

test_that("engine refusals are worded from the engine's code and text and what the identifier holds", {
  on.exit(close_project())
  cost <- frame(Plants = c("Amsterdam", "Amsterdam", "Berlin", "Berlin", "Chicago", "New York"),
                Markets = c("m1", "m2", "m2", "m3", "m4", "m1"), Cost = 1)
  silent <- function(entry, nth = 1L) {
    function() {
      sim_switch("silent_last_error")
      sim_fault(entry, nth = nth)
    }
  }
  case <- function(label, call, setup, class, message, fields = list(), record = list()) {
    list(label = label, call = call, setup = setup, class = class, message = message,
         fields = fields, record = record)
  }
  cases <- list(
    case("read refused", quote(tavik_read("Cost")),
         function() sim_fault("TavikValueResetHandle", code = 7L, text = "reset refused"),
         "tavik_engine_error", "The engine refused to read 'Cost' (engine error 7: reset refused).",
         list(identifier = "Cost", code = 7L, text = "reset refused", restored = FALSE)),
    case("read refused without a reason", quote(tavik_read("Cost")),
         silent("TavikValueResetHandle"),
         "tavik_engine_error", "The engine refused to read 'Cost' (the engine gave no reason).",
         list(code = NA_integer_, text = NA_character_)),
    case("unknown name without a reason", quote(tavik_describe("Nope")),
         silent("TavikIdentifierHandleCreateW"), "tavik_unknown_identifier",
         "Can't describe 'Nope': the engine gives no handle for it (the engine gave no reason).",
         list(identifier = "Nope", code = NA_integer_)),
    case("write refused and restored", quote(tavik_write(cost, "Cost")),
         function() sim_fault("TavikValueAssignW", nth = 2L, code = 15L, text = "out of memory"),
         "tavik_engine_error",
         paste("The engine refused to write 'Cost' (engine error 15: out of memory);",
               "its previous data is restored (6 values)."),
         list(code = 15L, restored = TRUE),
         list(kind = "refused", holds = "previous", previous = 6)),
    case("write refused, restore refused", quote(tavik_write(cost, "Cost")),
         function() sim_fault("TavikValueAssignW", nth = 0L, code = 5L, text = "disk full"),
         "tavik_engine_error",
         paste("The engine refused to write 'Cost' (engine error 5: disk full) and then refused",
               "to restore its previous data (engine error 5: disk full): 'Cost' now holds 0",
               "values of its 6 previous ones."),
         list(restored = FALSE),
         list(holds = "some_previous", held = 0, previous = 6, restore_code = 5L,
              restore_text = "disk full")),
    case("write refused, emptying refused on the way back", quote(tavik_write(cost, "Cost")),
         function() {
           sim_fault("TavikValueAssignW", nth = 3L, code = 21L, text = "full")
           sim_fault("TavikIdentifierEmpty", nth = 2L)
           sim_switch("silent_last_error")
         },
         "tavik_engine_error",
         paste("The engine refused to write 'Cost' (the engine gave no reason) and then refused",
               "to restore its previous data (the engine gave no reason): 'Cost' now holds the",
               "first 2 rows of the 6 written."),
         list(code = NA_integer_, restored = FALSE),
         list(holds = "first_rows", held = 2, rows = 6, restore_code = NA_integer_)),
    case("scalar write refused and restored", quote(tavik_write("Freight", "ModelName")),
         function() sim_fault("TavikValueAssignW", nth = 0L, code = 3L, text = "locked"),
         "tavik_engine_error",
         paste("The engine refused to write 'ModelName' (engine error 3: locked);",
               "its previous data is restored (1 value)."),
         list(restored = TRUE)),
    case("an element number outside its set", quote(tavik_read("Cost")),
         function() sim_switch("next_out_of_range"), "tavik_engine_error",
         "Can't read 'Cost': Couldn't find set element number 1049580 in Set Plants.",
         list(code = NA_integer_), list(kind = "unknown"))
  )
  check_conditions(cases)
})
