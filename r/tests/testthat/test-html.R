# velmora_html(): the page library's page of the evaluation, the
# companion's page of the same table but for the command that made it.

study <- file.path(Sys.getenv("VELMORA_EXAMPLES"), "study.csv")
skip_if_not(file.exists(study), "the examples are not found")

test_that("the page is the companion's but for the command", {
  withr_epoch <- Sys.getenv("SOURCE_DATE_EPOCH", NA)
  Sys.setenv(SOURCE_DATE_EPOCH = "1700000000")
  on.exit(if (is.na(withr_epoch)) Sys.unsetenv("SOURCE_DATE_EPOCH") else Sys.setenv(SOURCE_DATE_EPOCH = withr_epoch))
  args <- c("--report", "--ci", "--resamples", "200", "--seed", "5", "--expr", "pIC50", "--calc", "pred_*", "--set",
            "Set", "--id", "ID")
  expected <- tempfile(fileext = ".html")
  companion_out("--html", expected, args, study)
  evaluation <- velmora_evaluate(velmora_read(study, expr = "pIC50", calc = "pred_*", set = "Set", id = "ID"),
                                 ci = 0.95, resamples = 200, seed = 5)
  got <- tempfile(fileext = ".html")
  velmora_html(evaluation, got)
  theirs <- readLines(expected, warn = FALSE)
  ours <- readLines(got, warn = FALSE)
  expect_identical(length(ours), length(theirs))
  differing <- which(ours != theirs)
  expect_identical(length(differing), 1L)
  expect_match(theirs[differing], "^<p>Command: <code>velmora-stats --html")
  expect_match(ours[differing], "^<p>Command: <code>&#39;velmora_evaluate\\(data = velmora_read")
})
