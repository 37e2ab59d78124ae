# What the user writes comes back exactly: texts of any length, sets with no
# element, missing element values, strings in any encoding R knows, and the
# old data after a write the engine refuses half way.

frame <- function(...) data.frame(..., check.names = FALSE)

# Texts around the engine's first buffers (256 for values, 300 for labels)
# and far past them; equal starts that differ only at the end.
long_texts <- function(stem) {
  lengths <- c(254:257, 298:301, 1000, 1e5)
  texts <- vapply(lengths, function(n) {
    paste0(strrep(stem, n - 1L), sprintf("%x", n %% 16))
  }, character(1))
  c(texts, paste0(strrep(stem, 299), "a"), paste0(strrep(stem, 299), "b"))
}

test_that("labels and values of any length come back whole after a change", {
  for (write_back in c(FALSE, TRUE)) {
    open_project(fidelity_project())
    if (write_back) sim_switch("write_back_length")
    labels <- long_texts("\u00e9")
    memo <- frame(Items = labels, Memo = rev(long_texts("\U1F600x")))
    set_data(memo, "Memo", 1L)
    read <- get_data("Memo")
    expect_identical(read, memo)
    read$Memo <- paste0(read$Memo, "!")
    set_data(read, "Memo", 0L)
    expect_identical(get_data("Memo"), read)
    expect_identical(nchar(get_data("Memo")$Items), nchar(labels))
  }
  for (text in c(strrep("t", 299), strrep("\U1F600", 70000))) {
    set_data(text, "Title")
    expect_identical(get_data("Title"), text)
  }
})

test_that("identifiers over sets without elements read empty and take new labels", {
  open_project(fidelity_project())
  expect_identical(get_data("Weights"),
                   frame(Empty = character(), Items = character(), Weights = numeric()))
  expect_identical(get_data("ByYear"), frame(NoYears = integer(), ByYear = numeric()))
  weights <- frame(Empty = c("e1", "e2"), Items = "i1", Weights = c(2, 3))
  expect_error(set_data(weights, "Weights", 0L),
               "Couldn't find set element with label e1 in Set Empty", fixed = TRUE,
               class = "Tavik::TavikException")
  set_data(weights, "Weights", 1L)
  expect_identical(get_data("Weights"), weights)
  by_year <- frame(NoYears = c(2030L, 2031L), ByYear = c(1, 2))
  set_data(by_year, "ByYear", 1L)
  expect_identical(get_data("ByYear"), by_year)
})

test_that("an element parameter without an element reads as a missing value", {
  open_project(fidelity_project())
  expect_identical(get_data("NoHub"), NA_character_)
  expect_identical(get_data("NoYear"), NA_integer_)
})

test_that("strings are converted from the encoding R declares for them", {
  open_project(extra_project())
  latin1 <- "Z\xfcrich"
  Encoding(latin1) <- "latin1"
  population <- frame(Cities = c(latin1, "Basel"), Population = c(401L, 171L))
  set_data(population, "Population")
  expect_identical(get_data("Population"),
                   frame(Cities = c("Z\u00fcrich", "Basel"), Population = c(401L, 171L)))

  # A level no row uses is never converted; one a row uses names the cell.
  bytes <- "Z\xfcrich"
  Encoding(bytes) <- "bytes"
  unused <- frame(Cities = factor("Basel", levels = c(bytes, "Basel")), Population = 5L)
  set_data(unused, "Population")
  expect_identical(get_data("Population"), frame(Cities = "Basel", Population = 5L))
  before <- get_data("Population")
  used <- structure(1:2, levels = c("Basel", bytes), class = "factor")
  for (cities in list(character = c("Basel", bytes), factor = used)) {
    label <- class(cities)
    refused <- condition_of(set_data(frame(Cities = cities, Population = 1:2), "Population"))
    if (expect_raised(refused, "Tavik::TavikException", label)) {
      expect_identical(conditionMessage(refused), paste(
        "Can't convert the text in row 2 of column 1 (Cities): it is marked as bytes,",
        "which R can't translate"), label = label)
    }
    expect_identical(get_data("Population"), before, label = label)
  }
})

test_that("latin1 text values come back as the same characters in UTF-8", {
  latin1 <- c("M\xfcller", "\xc0 la carte, \xa0\xbf\xff", "Fran\xe7ois")
  Encoding(latin1) <- "latin1"
  plants <- c("Amsterdam", "Berlin", "New York")
  expected <- frame(Plants = plants, PlantManager = enc2utf8(latin1))
  writes <- list(
    tavik_write = function(data, id) tavik_write(data, id),
    SetData = function(data, id) set_data(data, id)
  )
  for (road in names(writes)) {
    open_project()
    written <- condition_of(writes[[road]](frame(Plants = plants, PlantManager = latin1),
                                           "PlantManager"))
    expect_not_raised(written, paste(road, "PlantManager"))
    expect_identical(get_data("PlantManager"), expected, label = road)
    written <- condition_of(writes[[road]](latin1[[2]], "ModelName"))
    expect_not_raised(written, paste(road, "ModelName"))
    expect_identical(get_data("ModelName"), enc2utf8(latin1[[2]]), label = road)
  }
})

test_that("a long write keeps every row's text and names a bad cell by its row", {
  # Rows enough for several batches of the write; texts repeat, and mix
  # latin1 with UTF-8.
  n <- 2600L
  plants <- sprintf("Plant %04d", seq_len(n))
  latin1 <- "M\xfcller"
  Encoding(latin1) <- "latin1"
  managers <- rep(c("A. Jansen", latin1, latin1, "\u00c9mile Zola"), length.out = n)
  managers[n] <- "Last"
  expected <- frame(Plants = plants, PlantManager = enc2utf8(managers))
  for (labels in c("character", "factor")) {
    open_project()
    column <- if (labels == "factor") factor(plants, levels = rev(plants)) else plants
    value <- if (labels == "factor") factor(managers) else managers
    set_data(frame(Plants = column, PlantManager = value), "PlantManager", 1L)
    expect_identical(get_data("PlantManager"), expected, label = labels)
  }

  bytes <- "Z\xfcrich"
  Encoding(bytes) <- "bytes"
  invalid <- "B. Schm\xfcdt"
  Encoding(invalid) <- "UTF-8"
  bad <- list(
    list(column = 1L, row = 2000L, why = "it is marked as bytes, which R can't translate"),
    list(column = 2L, row = 2500L, why = "it is not valid UTF-8"),
    list(column = 2L, row = 1025L, why = "it is not valid UTF-8")
  )
  for (case in bad) {
    label <- sprintf("row %d of column %d", case$row, case$column)
    cells <- list(plants, managers)
    cells[[case$column]][c(case$row, n)] <- if (case$column == 1L) bytes else invalid
    refused <- condition_of(set_data(frame(Plants = cells[[1]], PlantManager = cells[[2]]),
                                     "PlantManager", 1L))
    if (expect_raised(refused, "Tavik::TavikException", label)) {
      expect_identical(conditionMessage(refused), sprintf(
        "Can't convert the text in row %d of column %d (%s): %s", case$row, case$column,
        c("Plants", "PlantManager")[case$column], case$why), label = label)
    }
    expect_identical(get_data("PlantManager"), expected, label = label)
  }
})

test_that("a text value that can't be converted is refused before anything changes", {
  open_project()
  before <- get_data("PlantManager")
  invalid <- "B. Schm\xfcdt"
  Encoding(invalid) <- "UTF-8"
  bytes <- "B. Schm\xfcdt"
  Encoding(bytes) <- "bytes"
  why <- c("it is not valid UTF-8", "it is marked as bytes, which R can't translate")
  for (i in 1:2) {
    managers <- frame(Plants = c("Amsterdam", "Berlin"),
                      PlantManager = c("A. Jansen", list(invalid, bytes)[[i]]))
    refused <- condition_of(set_data(managers, "PlantManager"))
    if (expect_raised(refused, "Tavik::TavikException", why[i])) {
      expect_identical(conditionMessage(refused), paste0(
        "Can't convert the text in row 2 of column 2 (PlantManager): ", why[i]), label = why[i])
    }
    expect_identical(get_data("PlantManager"), before, label = why[i])
  }
})

test_that("the engine's count of values only sizes the result", {
  for (switch in c("card_more", "card_fewer")) {
    open_project(extra_project())
    expected <- get_data("Big")
    sim_switch(switch)
    expect_identical(get_data("Big"), expected, label = switch)
    expect_identical(get_data("Distance"), frame(Nodes = c("n1", "n2"), Nodes.1 = c("n2", "n1"),
                                                 Distance = c(4, 5)), label = switch)
  }
})

test_that("a write the engine refuses half way leaves the old data", {
  # Also on an engine that keeps a zero it is given as a value.
  for (keep_zeros in c(FALSE, TRUE)) {
    open_project()
    sim_switch("keep_zeros", keep_zeros)
    cost <- get_data("Cost")
    changed <- rbind(transform(cost, Cost = Cost + 1),
                     frame(Plants = "Paris", Markets = "m1", Cost = 9))
    sim_fault("TavikValueAssignW", nth = 4L, code = 21L, text = "out of memory")
    refused <- condition_of(set_data(changed, "Cost", 1L))
    expect_s3_class(refused, "Tavik::TavikException")
    expect_identical(conditionMessage(refused), paste(
      "The engine refused the write of Cost (tavikerror 21: out of memory); its",
      "previous data is restored (6 values)."))
    expect_identical(get_data("Cost"), cost)
    # Paris was added to Plants before the refusal and stays there.
    expect_silent(set_data(frame(Plants = "Paris", Capacity = 1L), "Capacity", 0L))

    long <- frame(Plants = "Berlin", PlantManager = strrep("\u00e9", 5000))
    set_data(long, "PlantManager")
    sim_fault("TavikValueAssignW", nth = 1L)
    expect_error(set_data(get_data("Capacity"), "PlantManager"), "previous data is restored")
    expect_identical(get_data("PlantManager"), long)

    sim_fault("TavikValueAssignW", nth = 1L, code = 3L, text = "locked")
    expect_error(set_data(0.5, "Discount"),
                 "The engine refused the write of Discount (tavikerror 3: locked); its previous data is restored (1 value).",
                 fixed = TRUE, class = "Tavik::TavikException")
    expect_identical(get_data("Discount"), 0.05)
  }
})

test_that("a refused write puts back many long texts exactly, in both modes", {
  open_project(fidelity_project())
  on.exit(sim_reset())
  # Far more text than the safety copy keeps in one piece: texts longer
  # than a piece, and short ones after a long one that ends near a piece's
  # end. Characters of one byte and of more, alone and mixed, as the copy
  # keeps the two kinds of text apart.
  lengths <- c(1e5, 3, 1e5, 1e5, 7, 3e5, 1, 2e5, 5)
  filler <- c("\u00e9", "\u4e2d", "\u00ff", "\U0001F600", "a")
  texts <- vapply(seq_along(lengths), function(i) {
    paste0(strrep(filler[i %% 5 + 1], lengths[i] - 1), letters[i])
  }, character(1))
  texts[5] <- "\u00ff\u0100\u00ffx"
  memo <- data.frame(Items = paste0("t", seq_along(lengths)), Memo = texts)
  set_data(memo, "Memo", 1L)
  short <- transform(memo, Memo = "short")
  for (replace in c(TRUE, FALSE)) {
    sim_fault("TavikValueAssignW", nth = 7L, code = 15L, text = "out of memory")
    error <- expect_error(tavik_write(short, "Memo", replace = replace),
                          class = "tavik_engine_error")
    expect_true(error$restored)
    expect_identical(get_data("Memo"), memo, label = sprintf("replace = %s", replace))
  }
})

test_that("a refused restore says what the identifier holds", {
  open_project()
  cost <- get_data("Cost")
  # Every assignment refused: the old values could not go back.
  sim_fault("TavikValueAssignW", nth = 0L, code = 5L, text = "disk full")
  expect_error(set_data(cost, "Cost"), paste0(
    "The engine refused the write of Cost (tavikerror 5: disk full) and then refused to ",
    "restore its previous data (tavikerror 5: disk full): Cost now holds 0 values of its ",
    "6 previous ones."), fixed = TRUE)
  sim_fault("TavikValueAssignW", nth = -1L)
  expect_identical(nrow(get_data("Cost")), 0L)

  # Emptying refused on the way back: the rows written stay.
  set_data(cost, "Cost")
  sim_fault("TavikValueAssignW", nth = 3L)
  sim_fault("TavikIdentifierEmpty", nth = 2L, code = 6L, text = "busy")
  expect_error(set_data(transform(cost, Cost = 1), "Cost"), paste0(
    "and then refused to restore its previous data (tavikerror 6: busy): Cost now holds ",
    "the first 2 rows of the 6 written."), fixed = TRUE)
  expect_identical(get_data("Cost"), transform(cost, Cost = 1)[1:2, ])
})

test_that("labels a refused write added reach every cached set they joined", {
  open_project(fidelity_project())
  get_data("Memo")  # Items in the cache
  # i9 joins Sub and, in the engine, Items too; then the write is refused.
  sim_fault("TavikValueAssignW", nth = 1L)
  expect_error(set_data(frame(Sub = c("i9", "i1"), OnSub = c(1, 2)), "OnSub", 1L),
               "previous data is restored")
  set_data(frame(Items = "i9", Memo = "new"), "Memo", 0L)
  expect_identical(get_data("Memo"), frame(Items = "i9", Memo = "new"))
})

test_that("a refused scalar write that changed nothing says its value is back", {
  open_project()
  sim_fault("TavikValueAssignW", nth = 0L)
  expect_error(set_data("Freight", "ModelName"),
               "its previous data is restored (1 value)", fixed = TRUE)
  expect_identical(get_data("ModelName"), "Transport")
})

test_that("a refused value is told from the end of the data without a count", {
  open_project()
  get_data("Cost")  # the sets in the cache: the count refused is the values'
  sim_fault("TavikValueCard", nth = 1L)
  sim_fault("TavikValueNextW", nth = 1L, code = 4L, text = "busy")
  expect_error(get_data("Cost"), "tavikerror 4: busy", fixed = TRUE,
               class = "Tavik::TavikException")
  expect_identical(nrow(get_data("Cost")), 6L)
})

close_project()
