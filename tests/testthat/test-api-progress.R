# Progress bars on long transfers. Each case runs in a fresh process, with
# cli's timer ticking every 20 ms (its default in a session without a
# terminal is 3 s) and the simulated engine sleeping once during the
# transfer, so that the transfer is long enough for a bar. What the process
# prints (cli writes its bars on standard error) comes back as lines.

with_fast_cli_timer <- function(code) {
  old <- Sys.getenv("CLI_TICK_TIME", NA)
  Sys.setenv(CLI_TICK_TIME = "20")
  on.exit(if (is.na(old)) Sys.unsetenv("CLI_TICK_TIME") else Sys.setenv(CLI_TICK_TIME = old))
  code
}

# Reads, a snapshot, a write, a write of several and the reads after them,
# with bars forced on or left to cli's defaults; every result is returned.
progress_run <- function(project, forced) {
  library(tavik4r)
  if (forced) options(cli.progress_show_after = 0, cli.dynamic = FALSE)
  tavik_load_and_open(tavik_example_engine(), project)
  slow <- function(entry) {
    sim_reset()
    sim_disturb(entry, 20000L, "sleep", ms = 300L)
  }
  slow("ValueNextW")
  read <- tavik_read("Big")
  slow("ValueNextW")
  snapshot <- tavik_snapshot(c("Big", "Small"))$data
  changed <- transform(read, Big = Big * 2)
  slow("ValueAssignW")
  report <- tavik_write(changed, "Big")
  after_write <- tavik_read("Big")
  small <- transform(tavik_read("Small"), Small = Small + 1)
  slow("ValueAssignW")
  reports <- tavik_write(list(Small = small, Big = read))
  list(read = read, snapshot = snapshot, changed = changed, report = format(report),
       after_write = after_write, small = small, reports = format(reports),
       after_many = list(Small = tavik_read("Small"), Big = tavik_read("Big")))
}

test_that("a forced bar names the identifier, counts to the end, and changes no result", {
  with_fast_cli_timer({
    on <- run_fresh_output(progress_run, list(project = extra_project(), forced = TRUE))
    off <- run_fresh_output(progress_run, list(project = extra_project(), forced = FALSE))
  })
  shown <- on$stdout
  # The read, the snapshot's read of Big and the two writes of Big.
  expect_gte(sum(grepl("Reading Big", shown, fixed = TRUE)), 2)
  expect_true(any(grepl("Writing Big", shown, fixed = TRUE)))
  expect_true(any(grepl("Writing Small", shown, fixed = TRUE)) ||
                !any(grepl("Small", shown)))
  # Each bar's last line counts every row: "n/n rows" with a total, "n rows"
  # without one.
  last_of <- function(label) utils::tail(grep(label, shown, fixed = TRUE, value = TRUE), 1)
  expect_match(last_of("Writing Big"), "([0-9,]+)/\\1 rows")
  expect_match(last_of("Reading Big"), "100,000(/100,000)? rows")

  expect_identical(on$value, off$value)
  expect_equal(nrow(on$value$read), 1e5)
  expect_identical(on$value$snapshot$Big, on$value$read)
  expect_identical(on$value$after_write, on$value$changed)
  expect_identical(on$value$after_many, list(Small = on$value$small, Big = on$value$read))
})

test_that("with cli's defaults a transfer shorter than the bar's delay prints nothing", {
  with_fast_cli_timer({
    off <- run_fresh_output(progress_run, list(project = extra_project(), forced = FALSE))
  })
  expect_identical(off$stdout, character())
})

test_that("an interrupt or a time limit while a bar is shown restores the data", {
  result <- with_fast_cli_timer(run_fresh_output(function(project) {
    library(tavik4r)
    options(cli.progress_show_after = 0, cli.dynamic = FALSE)
    tavik_load_and_open(tavik_example_engine(), project)
    before <- tavik_read("Big")
    changed <- transform(before, Big = Big * 2)
    outcome <- function(what, many) {
      sim_reset()
      sim_disturb("ValueAssignW", 1L, "sleep", ms = 100L)
      sim_disturb("ValueAssignW", 50000L, what, ms = 1500L)
      if (what == "sleep") {
        setTimeLimit(elapsed = 1)
        on.exit(setTimeLimit(elapsed = Inf))
      }
      said <- tryCatch({
        if (many) tavik_write(list(Small = tavik_read("Small"), Big = changed))
        else tavik_write(changed, "Big")
        "completed"
      }, interrupt = function(c) "interrupt", error = function(e) conditionMessage(e))
      setTimeLimit(elapsed = Inf)
      list(said = said, data = tavik_read("Big"))
    }
    cases <- expand.grid(what = c("interrupt", "sleep"), many = c(FALSE, TRUE),
                         stringsAsFactors = FALSE)
    outcomes <- lapply(seq_len(nrow(cases)), function(i) outcome(cases$what[[i]], cases$many[[i]]))
    names(outcomes) <- sprintf("%s, several = %s", cases$what, cases$many)
    tavik_write(changed, "Big")
    list(before = before, changed = changed, outcomes = outcomes, after = tavik_read("Big"))
  }, args = list(project = extra_project()), timeout = 120))
  value <- result$value
  # The bar was on when the write stopped.
  expect_true(any(grepl("Writing Big", result$stdout, fixed = TRUE)))
  for (case in names(value$outcomes)) {
    outcome <- value$outcomes[[case]]
    expected <- if (startsWith(case, "interrupt")) "interrupt" else "time limit"
    expect_match(outcome$said, expected, fixed = TRUE, label = case)
    expect_identical(outcome$data, value$before, label = case)
  }
  expect_identical(value$after, value$changed)
})
