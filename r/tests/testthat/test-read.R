# velmora_read(): files read as the companion reads them, its messages for
# files it cannot read.

fixtures <- Sys.getenv("VELMORA_FIXTURES")
skip_if_not(dir.exists(fixtures), "the fixtures are not found")

test_that("a table's pairs and skipped rows are the companion's", {
  file <- file.path(fixtures, "tables", "missing_values.csv")
  table <- velmora_read(file, expr = "pIC50", calc = "pred")
  json <- json_scalars(companion_out("--json", "--expr", "pIC50", "--calc", "pred", file))
  expect_identical(as.character(table$skipped), json[["skipped"]])
  expect_json_values(velmora_analyse(table$expr, table$models$pred)[c("n", "ccc", "r2")], json)
  expect_identical(names(as.data.frame(table)), c("pIC50", "pred"))
})

test_that("a file the companion cannot read is a velmora_error with its message", {
  file <- file.path(fixtures, "bad_value.txt")
  output <- suppressWarnings(system2(companion(), file, stdout = FALSE, stderr = TRUE))
  message <- output[startsWith(output, "velmora-stats: ")]
  condition <- tryCatch(velmora_read(file), velmora_error = function(c) c)
  expect_s3_class(condition, "velmora_error")
  expect_identical(paste0("velmora-stats: ", condition$message), message)
  expect_error(velmora_read(file.path(fixtures, "study.csv"), format = "json"), 'format must be "pairs"')
})
