# Failures of the R functions: each is a classed condition worded in R from
# the fields the compiled code reports, with the call the user made.

frame <- function(...) data.frame(..., check.names = FALSE, stringsAsFactors = FALSE)

# A table of cases: each reports its own failures, none stops the others.
check_conditions <- function(cases, env = parent.frame()) {
  for (case in cases) {
    open_project(if (is.null(case$project)) project_path() else case$project)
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

# Identifiers whose type and storage codes the package does not know.
odd_project <- function() {
  path <- file.path(tempdir(), "odd.tvp")
  if (!file.exists(path)) {
    writeLines(c("set S = { a }", "parameter Odd(S) type=99 = { a : 1 }",
                 "parameter Weird(S) storage=9"), path)
  }
  path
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
  case <- function(label, call, setup, class, message, fields = list(), record = list(),
                   project = NULL) {
    list(label = label, call = call, setup = setup, class = class, message = message,
         fields = fields, record = record, project = project)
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
    case("scalar stored before its refusal, restore refused",
         quote(tavik_write("Freight", "ModelName")),
         function() {
           sim_switch("assign_then_refuse")
           sim_fault("TavikValueAssignW", nth = 2L, code = 3L, text = "locked")
         },
         "tavik_engine_error",
         paste("The engine refused to write 'ModelName' (engine error 15: stored, then refused)",
               "and then refused to restore its previous data (engine error 3: locked):",
               "'ModelName' now holds another value."),
         list(restored = FALSE),
         list(holds = "another_value", restore_code = 3L)),
    # Texts the engine gives that are not Unicode are refused, not mangled.
    case("a text value that is not Unicode", quote(tavik_read("PlantManager")),
         function() sim_switch("unpaired_text"), "tavik_engine_error",
         paste("Can't read 'PlantManager': The engine's text in row 1 of",
               "column PlantManager is not valid Unicode."),
         list(identifier = "PlantManager"), list(kind = "unknown")),
    case("a scalar text that is not Unicode", quote(tavik_read("ModelName")),
         function() sim_switch("unpaired_text"), "tavik_engine_error",
         paste("Can't read 'ModelName': The engine's text in row 1 of",
               "column Value is not valid Unicode."),
         list(identifier = "ModelName"), list(kind = "unknown")),
    case("an element number outside its set", quote(tavik_read("Cost")),
         function() sim_switch("next_out_of_range"), "tavik_engine_error",
         "Can't read 'Cost': Couldn't find set element number 1049580 in Set Plants.",
         list(code = NA_integer_), list(kind = "unknown")),
    # Failures of the package's own code come the same way, with all fields.
    case("an identifier type the package can't read", quote(tavik_read("Odd")), function() NULL,
         "tavik_engine_error", "Can't read 'Odd': unsported identifier type for 'Odd'.",
         list(identifier = "Odd", code = NA_integer_, restored = FALSE),
         list(kind = "error", row = NA_integer_, column = NA_integer_), project = odd_project()),
    case("a storage the package can't write",
         quote(tavik_write(frame(S = "a", Weird = 1), "Weird")), function() NULL,
         "tavik_engine_error", "Can't write 'Weird': Unsupported storage type.",
         list(text = "Unsupported storage type"), list(kind = "error"), project = odd_project())
  )
  check_conditions(cases)
})

test_that("bad data is reported whole: every bad cell counted, values told apart, shapes in words", {
  on.exit(close_project())
  none <- function() NULL
  case <- function(label, call, message, fields = list(), class = "tavik_data_error",
                   project = NULL) {
    list(label = label, call = call, setup = none, class = class, message = message,
         fields = fields, project = project)
  }
  check_conditions(list(
    case("NA labels", quote(tavik_write(frame(Plants = c("Berlin", NA, "Chicago", NA, NA),
                                              Markets = "m1", Cost = 1), "Cost")),
         paste0("Can't write 'Cost': column 'Plants' has NA in 3 rows: 2, 4, 5.\n",
                "Give the label, leave the rows out, or use na = \"drop\"."),
         list(column = "Plants", row = 2L, rows = c(2L, 4L, 5L), problem = "na")),
    case("many NaN values", quote(tavik_write(frame(Plants = "Berlin", Markets = "m1",
                                                    Cost = rep(NaN, 7)), "Cost")),
         paste0("Can't write 'Cost': column 'Cost' has NaN in 7 rows: 1, 2, 3, 4, 5, ....\n",
                "Give a value (or na = \"remove\" to remove the tuple), leave the rows out, or use ",
                "na = \"drop\"."),
         list(row = 1L, rows = 1:7)),
    case("NaN and NA", quote(tavik_write(frame(Plants = "Berlin", Markets = "m1",
                                               Cost = c(1, NaN, NA)), "Cost")),
         paste0("Can't write 'Cost': column 'Cost' has NA or NaN in 2 rows: 2, 3.\n",
                "Give a value (or na = \"remove\" to remove the tuple), leave the rows out, or use ",
                "na = \"drop\"."),
         list(value = NaN)),
    case("NaN scalar", quote(tavik_write(NaN, "Discount")),
         paste0("Can't write 'Discount': the value is NaN. Give a value, use na = \"remove\" ",
                "to clear the scalar, or na = \"drop\" to leave it as it is.")),
    case("nearly whole numbers", quote(tavik_write(frame(Plants = c("Berlin", "Chicago", "Berlin"),
                                                         Capacity = c(2, 0.1 * 3 * 10, 7.5)),
                                                   "Capacity")),
         paste0("Can't write 'Capacity': column 'Capacity' has fractions in 2 rows: 2, 3 ",
                "(3.0000000000000004 in row 2), but Capacity takes integers: round the ",
                "values first."),
         list(row = 2L, rows = 2:3, value = 0.1 * 3 * 10, problem = "integer")),
    case("nearly whole scalar", quote(tavik_write(0.1 * 3 * 10, "Horizon")),
         paste0("Can't write 'Horizon': the value has 3.0000000000000004, but Horizon takes ",
                "integers: round the values first.")),
    case("integer labels a set can't hold",
         quote(tavik_write(frame(Markets = "m1", Years = c(2024L, 1073741826L, -1073741822L),
                                 Demand = 1), "Demand", add_missing = TRUE)),
         paste0("Can't write 'Demand': column 'Years' has labels in 2 rows: 2, 3 (1073741826 ",
                "in row 2), outside the integers the set Years can hold (-1073741821 to ",
                "1073741825)."),
         list(column = "Years", row = 2L, rows = 2:3, value = 1073741826L, problem = "range",
              set = "Years", label = "1073741826", reason = "integer_range"),
         class = "tavik_label_error"),
    case("an extra column", quote(tavik_write(frame(Plants = "Berlin", Markets = "m1", Cost = 1,
                                                    Note = "x"), "Cost")),
         paste0("Can't write 'Cost': it runs over 2 sets (Plants, Markets), so the data frame ",
                "needs 3 columns, one per set and the values (Plants, Markets, Cost), not 4. ",
                "'Note' is not one of them."),
         list(problem = "shape")),
    case("a missing column", quote(tavik_write(frame(Cost = 1, Plants = "Berlin"), "Cost")),
         paste0("Can't write 'Cost': it runs over 2 sets (Plants, Markets), so the data frame ",
                "needs 3 columns, one per set and the values (Plants, Markets, Cost), not 2. ",
                "Missing: 'Markets'.")),
    case("a label column missing among set-named ones",
         quote(tavik_write(frame(Nodes = "n1", to = "n2", Distance = 1), "Distance")),
         paste0("Can't write 'Distance': the columns named after its sets (Nodes) don't match ",
                "its domain, which needs one label column for each of Nodes, Nodes: no column ",
                "'Nodes.1'.\nName the label columns Nodes, Nodes.1, in any order, or give them ",
                "names that are not set names to take them by position."),
         list(problem = "columns"), project = extra_project()),
    case("a matrix", quote(tavik_write(matrix(1:4, 2), "Discount")),
         paste0("`data` must be a data frame, or a single value for a scalar identifier, not a ",
                "2 x 2 matrix."), class = "tavik_argument_error"),
    case("a data frame as a column",
         quote(tavik_write(structure(list(Plants = c("Berlin", "Chicago"),
                                          Capacity = data.frame(a = 1:2)),
                                     class = "data.frame", row.names = 1:2), "Capacity")),
         paste0("Can't write 'Capacity': column 'Capacity' is a data frame with 1 column, not a ",
                "vector: give one value per row."),
         list(column = "Capacity", problem = "type")),
    case("numbers for labels of a text set",
         quote(tavik_write(frame(Plants = "Berlin", Markets = 7, Cost = 1), "Cost")),
         paste0("Can't write 'Cost': column 'Markets' holds double values, but the set Markets ",
                "has text labels: give character or factor values. as.character() of numbers ",
                "can't give back labels such as 007 or 1e5: read such labels as text (for ",
                "example with colClasses = \"character\")."))
  ), env = environment())
})

test_that("a logical column or value that is all NA is missing data of any type", {
  open_project()
  on.exit(close_project())
  identifiers <- c("Cost", "Capacity", "PlantManager", "PreferredPlant", "HubPlant", "Horizon")
  before <- lapply(identifiers, tavik_read)
  writes <- list(
    list("Cost", frame(Plants = "Berlin", Markets = "m1", Cost = NA)),
    list("Cost", frame(Plants = NA, Markets = "m1", Cost = 1)),
    list("Capacity", frame(Plants = c("Berlin", "Chicago"), Capacity = NA)),
    list("PlantManager", frame(Plants = "Berlin", PlantManager = NA)),
    list("PreferredPlant", frame(Markets = "m1", Plants = NA)),
    list("HubPlant", NA),
    list("Horizon", NA)
  )
  for (w in writes) {
    label <- paste(w[[1]], paste(deparse(w[[2]]), collapse = ""))
    error <- condition_of(tavik_write(w[[2]], w[[1]]))
    expect_identical(error$problem, "na", label = label)
    expect_null(condition_of(tavik_write(w[[2]], w[[1]], replace = FALSE, na = "drop")),
                label = label)
  }
  expect_identical(lapply(identifiers, tavik_read), before)
})

test_that("errors carry the call the user made", {
  open_project()
  on.exit(close_project())
  bad <- frame(Plants = NA, Markets = "m1", Cost = 1)
  printed <- try(tavik_write(bad, "Cost"), silent = TRUE)
  expect_match(printed, "^Error in tavik_write\\(bad, \"Cost\"\\) : ")
  # From inside a function of the user's, the package's function is named.
  reader <- function(name) tavik_read(name)
  expect_identical(conditionCall(condition_of(reader("Nope"))), quote(tavik_read(name)))
  # A function of the package that calls another reports the one called.
  missing <- file.path(tempdir(), "no-such-engine.dll")
  expect_identical(conditionCall(condition_of(tavik_load_and_open(missing, "p.tvp"))),
                   quote(tavik_load_and_open(missing, "p.tvp")))
  unknown <- condition_of(tavik_example_project("nope"))
  expect_s3_class(unknown, c("tavik_argument_error", "tavik_error"))
  expect_identical(conditionCall(unknown), quote(tavik_example_project("nope")))
  expect_length(help("tavik_error", package = "tavik4r"), 1L)
})
