# velmora_figure(): the companion's bytes for the same table.

study <- file.path(Sys.getenv("VELMORA_EXAMPLES"), "study.csv")
skip_if_not(file.exists(study), "the examples are not found")

test_that("the figure's bytes are the companion's", {
  evaluation <- velmora_evaluate(velmora_read(study, expr = "pIC50", calc = "pred_*", set = "Set"))
  for (format in c("svg", "png")) {
    expected <- tempfile(fileext = paste0(".", format))
    companion_out("--figure", expected, "--expr", "pIC50", "--calc", "pred_*", "--set", "Set", study)
    got <- tempfile(fileext = paste0(".", format))
    velmora_figure(evaluation, got, title = "study.csv")
    expect_identical(readBin(got, "raw", 1e7), readBin(expected, "raw", 1e7), label = format)
  }
  expected <- tempfile(fileext = ".svg")
  companion_out("--figure", expected, "--expr-title", "observed pIC50", "--calc-title", "predicted", "--figure-kind",
                "residuals", "--expr", "pIC50", "--calc", "pred_*", "--set", "Set", study)
  got <- velmora_figure(evaluation, kind = "residuals", title = "study.csv", expr_title = "observed pIC50",
                        calc_title = "predicted")
  expect_identical(got, readBin(expected, "raw", 1e7))
  expect_error(velmora_figure(evaluation, kind = "parity", ci = 0.95), "ci bands the lines of a Bland-Altman figure")
  expect_error(velmora_figure(evaluation, statistics_set = "nope"), "names no set")
})
