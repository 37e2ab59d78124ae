# Label columns are named exactly after their sets, whatever characters the
# set names hold, and a frame read is written back as it is; frames built
# with data.frame() (syntactic names) are matched too. In a UTF-8 locale
# and in the C locale.

# Sets whose names are not syntactic R names: a dash, a leading digit, a
# scope, letters outside ASCII (one set used twice).
names_project <- function() {
  path <- file.path(tempdir(), "names.tvp")
  if (!file.exists(path)) {
    text <- c(
      "set Plant-Area = { p1, p2 }",
      "set 2ndSet = { s1, s2 }",
      "set Geo::Zone = { z1, z2 }",
      "set St\u00e4dte = { \"Z\u00fcrich\", Basel }",
      "parameter Flow(Plant-Area, 2ndSet, Geo::Zone, St\u00e4dte, St\u00e4dte) = {",
      "  p1, s1, z1, \"Z\u00fcrich\", Basel : 1.5",
      "  p2, s2, z2, Basel, \"Z\u00fcrich\" : 2",
      "}",
      "element parameter Pick(Plant-Area) in 2ndSet = { p1 : s2 }"
    )
    writeLines(enc2utf8(text), path, useBytes = TRUE)
  }
  path
}

# Reads, writes the frame read with changed values, writes the same data as
# data.frame() names it (columns in another order), and reads again; run in
# a fresh process, in the locale given.
names_round_trip <- function(engine, project, locale) {
  library(tavik4r)
  if (!nzchar(suppressWarnings(Sys.setlocale("LC_CTYPE", locale)))) {
    return(NULL)
  }
  tavik_load_and_open(engine, project)
  on.exit(tavik_close())
  flow <- tavik_read("Flow")
  pick <- tavik_read("Pick")
  changed <- flow
  changed$Flow <- changed$Flow * 10
  tavik_write(changed, "Flow")
  after_exact <- tavik_read("Flow")
  built <- data.frame(rev(as.list(flow)))
  tavik_write(built, "Flow")
  after_built <- tavik_read("Flow")
  tavik_write(data.frame(as.list(pick)), "Pick")
  list(utf8 = l10n_info()[["UTF-8"]], columns = tavik_describe("Flow")$columns, flow = flow,
       pick_columns = tavik_describe("Pick")$columns, pick = pick,
       after_exact = after_exact, built_names = names(built), after_built = after_built,
       pick_after = tavik_read("Pick"))
}

test_that("label columns carry their sets' exact names and round-trip in any locale", {
  columns <- c("Plant-Area", "2ndSet", "Zone", "St\u00e4dte", "St\u00e4dte.1", "Flow")
  flow <- structure(list(c("p1", "p2"), c("s1", "s2"), c("z1", "z2"), c("Z\u00fcrich", "Basel"),
                         c("Basel", "Z\u00fcrich"), c(1.5, 2)),
                    names = columns, class = "data.frame", row.names = 1:2)
  pick <- structure(list("p1", "s2"), names = c("Plant-Area", "2ndSet"), class = "data.frame",
                    row.names = 1L)
  ran <- character()
  for (locale in c("C.UTF-8", "en_US.UTF-8", "C")) {
    label <- paste(locale, "locale")
    result <- run_fresh(names_round_trip,
                        args = list(engine = engine_path(), project = names_project(),
                                    locale = locale))
    if (is.null(result)) next
    ran <- c(ran, if (result$utf8) "UTF-8" else "other")
    expect_identical(result$columns, columns, label = label)
    expect_identical(result$flow, flow, label = label)
    expect_identical(result$pick_columns, names(pick), label = label)
    expect_identical(result$pick, pick, label = label)
    expect_identical(result$after_exact, within(flow, Flow <- Flow * 10), label = label)
    # data.frame() made the names syntactic; the data went where it belongs.
    expect_false(identical(result$built_names, rev(columns)), label = label)
    expect_identical(result$after_built, flow, label = label)
    expect_identical(result$pick_after, pick, label = label)
  }
  expect_true(all(c("UTF-8", "other") %in% ran), label = "a UTF-8 locale and the C locale ran")
})
