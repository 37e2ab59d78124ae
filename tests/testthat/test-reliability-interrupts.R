# An interrupt or a time limit while a write changes the engine's data puts
# the old data back, and then reaches the caller as the condition it is. The
# simulated engine raises SIGINT, or sleeps past the time limit, at a chosen
# call of its assign entry point; each case then reads the whole identifier.
# R looks at the clock only every few checks, so the writes are long enough
# for several checks after the sleep.

test_that("an interrupt or a time limit in a write's engine phase restores the data and reaches the caller", {
  result <- run_fresh(function(project) {
    library(tavik4r)
    tavik_load_and_open(tavik_example_engine(), project)
    before <- tavik_read("Big")
    changed <- transform(before, Big = Big + 1)
    stop_at_third_assign <- function(what, replace) {
      sim_reset()
      sim_disturb("ValueAssignW", 3L, what, ms = 1500L)
      if (what == "sleep") {
        setTimeLimit(elapsed = 1)
        on.exit(setTimeLimit(elapsed = Inf))
      }
      tryCatch({
        tavik_write(changed, "Big", replace = replace)
        "completed"
      },
      interrupt = function(c) "interrupt",
      error = function(e) conditionMessage(e))
    }
    cases <- expand.grid(what = c("interrupt", "sleep"), replace = c(TRUE, FALSE),
                         stringsAsFactors = FALSE)
    outcomes <- lapply(seq_len(nrow(cases)), function(i) {
      said <- stop_at_third_assign(cases$what[[i]], cases$replace[[i]])
      list(said = said, assigns = sim_calls("ValueAssignW"), data = tavik_read("Big"))
    })
    names(outcomes) <- sprintf("%s, replace = %s", cases$what, cases$replace)
    # Stopped while the old data is copied, before anything changes.
    sim_reset()
    sim_disturb("ValueNextW", 3L, "interrupt")
    copying <- list(
      said = tryCatch({ tavik_write(changed, "Big"); "completed" }, interrupt = function(c) "interrupt"),
      changes = sim_calls("IdentifierEmpty") + sim_calls("ValueAssignW"),
      data = tavik_read("Big")
    )
    tavik_write(changed, "Big")
    list(before = before, changed = changed, outcomes = outcomes, copying = copying,
         after = tavik_read("Big"))
  }, args = list(project = extra_project()), timeout = 120)

  expect_equal(nrow(result$before), 1e5)
  for (case in names(result$outcomes)) {
    outcome <- result$outcomes[[case]]
    expected <- if (startsWith(case, "interrupt")) "interrupt" else "time limit"
    expect_match(outcome$said, expected, fixed = TRUE, label = case)
    # The write got past its third assign before it was stopped.
    expect_gte(outcome$assigns, 3, label = case)
    expect_identical(outcome$data, result$before, label = case)
  }
  expect_identical(result$copying$said, "interrupt")
  expect_identical(result$copying$changes, 0)
  expect_identical(result$copying$data, result$before)
  # The session goes on: the next write is whole.
  expect_identical(result$after, result$changed)
})
