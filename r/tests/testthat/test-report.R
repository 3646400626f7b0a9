# velmora_report() against velmora-stats --json --report on the same pairs:
# every value, criterion and interval bit for bit, and the printed report as
# the companion's text.

cases <- list(
  four = list(expr = c(1, 2, 3, 4), calc = c(1.1, 1.9, 3.2, 3.8), train = NULL),
  trained = list(expr = c(5.2, 6.1, 4.8, 6.4, 7.3), calc = c(5.0, 6.3, 5.1, 6.0, 7.0),
                 train = c(4.1, 5.5, 6.9, 5.0, 6.2, 7.7)),
  awkward = list(expr = c(0.1, 0.7, 1e-3, 2.5, 1 / 3), calc = c(0.15, 0.65, 2e-3, 2.4, 0.3), train = NULL)
)

train_file <- function(train) {
  path <- tempfile(fileext = ".txt")
  writeLines(c(length(train), sprintf("%.17g %.17g", train, train)), path)
  path
}

test_that("every report and agreement value is the companion's double", {
  for (name in names(cases)) {
    case <- cases[[name]]
    args <- c("--json", "--report", pairs_file(case$expr, case$calc))
    if (!is.null(case$train)) args <- c("--train", train_file(case$train), args)
    json <- companion_out(args)
    report <- velmora_report(case$expr, case$calc, train = case$train)
    expect_json_values(report$values[setdiff(names(report$values), "mae_judgement")],
                       json_scalars(json_object(json, "report")))
    expect_json_values(as.list(report$criteria), json_scalars(json_object(json, "criteria")))
    top <- json_scalars(sub('"report":.*', "", json))
    expect_json_values(report$agreement[c("n", "r", "r2", "ccc", "iic", "rm2", "delta_rm2")], top)
  }
})

test_that("the intervals and criteria shares are the companion's", {
  case <- cases$trained
  json <- companion_out("--json", "--report", "--ci", "--ci-level", "0.9", "--resamples", "500", "--seed", "42",
                        "--ci-method", "percentile", "--train", train_file(case$train),
                        pairs_file(case$expr, case$calc))
  report <- velmora_report(case$expr, case$calc, train = case$train, ci = 0.9, resamples = 500, seed = 42,
                           method = "percentile")
  ci <- json_object(json, "ci")
  values <- json_object(ci, "values")
  bounds <- regmatches(values, gregexpr('"[a-z0-9_]+":(\\[[^]]*\\]|null)', values))[[1]]
  expect_gt(length(bounds), 10)
  intervals <- report$intervals
  for (entry in bounds) {
    name <- sub('^"([a-z0-9_]+)".*', "\\1", entry)
    row <- intervals[intervals$name == name, ]
    expect_equal(nrow(row), 1, label = name)
    got <- if (is.na(row$lower)) sprintf('"%s":null', name) else
      sprintf('"%s":[%s,%s]', name, as_json(row$lower), as_json(row$upper))
    expect_identical(got, entry)
  }
  shares <- json_scalars(json_object(ci, "holds"))
  expect_json_values(as.list(report$criteria_shares), shares)
})

test_that("the printed report is the companion's report text", {
  case <- cases$four
  file <- pairs_file(case$expr, case$calc)
  text <- companion_out("--report", file)
  block <- text[grep("^n +=", text)[1]:length(text)]
  evaluation <- velmora_evaluate(velmora_read(file))
  expect_identical(capture.output(print(evaluation[[1]])), block)
  # From vectors the line of the largest error is unknown.
  printed <- capture.output(print(velmora_report(case$expr, case$calc)))
  expect_identical(printed[printed != block], "max_abs_error_line      = n/a")
})

test_that("the printed report with intervals gives each value's bounds and each criterion's share", {
  case <- cases$four
  file <- pairs_file(case$expr, case$calc)
  text <- companion_out("--report", "--ci", "--resamples", "300", "--seed", "3", file)
  printed <- capture.output(print(velmora_evaluate(velmora_read(file), ci = 0.95, resamples = 300, seed = 3)[[1]]))
  expect_true(all(printed %in% text))
  expect_match(printed[grep("^rmse", printed)], "^rmse += [0-9.]+ \\[[0-9.]+, [0-9.]+\\]$")
})

test_that("the long form is the core's long rows of the report", {
  frame <- as.data.frame(velmora_report(c(1, 2, 3, 4), c(1.1, 1.9, 3.2, 3.8)))
  expect_identical(names(frame)[1:4], c("file", "model", "set", "value_name"))
  expect_identical(frame$value[frame$value_name == "q2_f2"], 49 / 50)
  expect_identical(frame$text[frame$value_name == "criterion_ccc"], "pass")
})

test_that("arguments of the wrong type or out of range are errors naming them", {
  bad <- list(
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), ci = 1)), "ci is a level"),
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), resamples = 10)), "resamples is a whole number"),
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), seed = 2^53 + 2)), "seed is a whole number"),
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), seed = 1.5)), "seed is a whole number"),
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), method = "basic")), 'method must be "bca" or "percentile"'),
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), train = c("a", "b"))), "train is a character column"),
    list(quote(velmora_report(1:4, c(1, 2, 3, 5), train = c(1, NA, 3))), "train\\[2\\] is NA")
  )
  for (case in bad) expect_error(eval(case[[1]]), case[[2]])
})
