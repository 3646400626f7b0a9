# ?velmora_report lists every value and criterion of the core's catalogue.

test_that("the report's help lists every value and criterion", {
  rd <- tools::Rd_db("velmora")[["velmora_report.Rd"]]
  text <- paste(capture.output(tools::Rd2txt(rd, options = list(underline_titles = FALSE))), collapse = " ")
  text <- gsub("[[:space:]]+", " ", text)
  catalogue <- velmora:::.vm_catalogue()
  for (name in c(names(catalogue$report), names(catalogue$criteria))) expect_match(text, name, fixed = TRUE)
  expect_match(text, paste("q2_f1'", catalogue$report[["q2_f1"]]), fixed = TRUE)
})
