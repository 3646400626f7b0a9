# velmora_evaluate() of a study table against velmora-stats on the same
# file: every cell's values, the long table of --table, the wide form, the
# comparison of models, and data frames in place of files.

study <- file.path(Sys.getenv("VELMORA_EXAMPLES"), "study.csv")
skip_if_not(file.exists(study), "the examples are not found")

read_study <- function() velmora_read(study, expr = "pIC50", calc = "pred_*", set = "Set", id = "ID")

test_that("each cell's report is the companion's", {
  json <- companion_out("--json", "--report", "--expr", "pIC50", "--calc", "pred_*", "--set", "Set", "--id", "ID",
                        study)
  json <- json[startsWith(json, "{")]
  evaluation <- velmora_evaluate(read_study())
  expect_identical(length(evaluation), length(json))
  for (i in seq_along(json)) {
    report <- evaluation[[i]]
    expect_identical(sprintf('"model":"%s","set":"%s"', report$model, report$set),
                     regmatches(json[i], regexpr('"model":"[^"]*","set":"[^"]*"', json[i])))
    values <- report$values[setdiff(names(report$values), "mae_judgement")]
    expect_json_values(c(values, max_abs_error_line = report$max_abs_error_line),
                       json_scalars(json_object(json[i], "report")))
  }
})

text_of <- function(x) ifelse(is.na(x), "", velmora:::.vm_shortest(x))
word_of <- function(x) ifelse(is.na(x), "", x)
table_args <- c("--report", "--ci", "--resamples", "200", "--seed", "5", "--expr", "pIC50", "--calc", "pred_*", "--set",
                "Set", "--id", "ID", study)

test_that("the long form is the companion's --table, value by value, with the comparison", {
  table <- tempfile(fileext = ".csv")
  companion_out("--table", table, table_args)
  expected <- utils::read.csv(table, colClasses = "character", na.strings = character())
  frame <- as.data.frame(velmora_evaluate(read_study(), ci = 0.95, resamples = 200, seed = 5))
  expect_identical(names(frame), names(expected))
  expect_identical(nrow(frame), nrow(expected))
  expect_true(any(frame$reference == "pred_RF", na.rm = TRUE))
  for (column in c("value", "lower", "upper")) expect_identical(text_of(frame[[column]]), expected[[column]])
  for (column in c("model", "set", "value_name", "text", "reference")) {
    expect_identical(word_of(frame[[column]]), expected[[column]], label = column)
  }
})

test_that("the wide form is the companion's --table-wide", {
  table <- tempfile(fileext = ".csv")
  companion_out("--table-wide", table, table_args)
  expected <- utils::read.csv(table, colClasses = "character", na.strings = character(), check.names = FALSE)
  wide <- as.data.frame(velmora_evaluate(read_study(), ci = 0.95, resamples = 200, seed = 5), wide = TRUE)
  expect_identical(names(wide), names(expected))
  expect_identical(nrow(wide), 6L)
  for (column in names(wide)[-1]) {
    got <- if (is.numeric(wide[[column]])) text_of(wide[[column]]) else word_of(wide[[column]])
    expect_identical(got, expected[[column]], label = column)
  }
})

test_that("a data frame gives the same values as the file, and the models are compared", {
  frame <- utils::read.csv(study)
  evaluation <- velmora_evaluate(frame, expr = "pIC50", calc = c("pred_RF", "pred_SVM"), set = "Set", ci = 0.95,
                                 resamples = 200, seed = 5)
  from_file <- velmora_evaluate(read_study(), ci = 0.95, resamples = 200, seed = 5)
  expect_identical(evaluation[[c("pred_SVM", "Test")]]$values, from_file[[c("pred_SVM", "test")]]$values)
  expect_identical(evaluation[[c("pred_SVM", "test")]]$intervals, from_file[[c("pred_SVM", "test")]]$intervals)
  json <- companion_out("--json", "--report", "--ci", "--resamples", "200", "--seed", "5", "--expr", "pIC50",
                        "--calc", "pred_*", "--set", "Set", study)
  comparison <- evaluation$comparison[[2]]
  expect_identical(comparison$set, "test")
  svm <- comparison$models[[2]]$differences
  rmse <- svm[svm$name == "rmse", ]
  line <- json[grepl('"set":"test"', json) & grepl('"comparison"', json)][1]
  expect_match(line, sprintf('"rmse":\\{"difference":%s', velmora:::.vm_shortest(rmse$difference)), fixed = FALSE)
})

test_that("columns that are missing or not numbers are errors naming them", {
  frame <- data.frame(y = c(1, 2, 3), p = c("a", "b", "c"), q = c(1, 2, 4))
  expect_error(velmora_evaluate(frame, expr = "y", calc = "p"), "p is a character column")
  expect_error(velmora_evaluate(frame, expr = "y", calc = "z*"), "calc z\\* matches no column")
  expect_error(velmora_evaluate(frame, expr = "x", calc = "q"), "data has no column x")
  expect_error(velmora_evaluate(list(1), expr = "y", calc = "q"), "data is a data frame")
})
