# velmora_analyse(): the window's values and texts as the companion gives
# them, its stops as velmora_error conditions, and the handling of NA and of
# columns that are not numbers.

test_that("the values and texts are the companion's", {
  expr <- c(5.2, 6.1, 4.8, 6.4)
  calc <- c(5.0, 6.3, 5.1, 6.0)
  file <- pairs_file(expr, calc)
  agreement <- velmora_analyse(expr, calc)
  expect_json_values(agreement[c("n", "min_expr", "max_expr", "min_calc", "max_calc", "r", "r2", "ccc", "iic", "rm2",
                                 "rm2_expr_on_calc", "rm2_calc_on_expr", "delta_rm2")],
                     json_scalars(companion_out("--json", file)))
  text <- companion_out(file)
  expect_identical(agreement$texts, text[3:6])
  expect_identical(capture.output(print(agreement)), text[3:6])
})

test_that("where the window stops the error is a velmora_error with its stage and message", {
  file <- pairs_file(c(1, 1, 1), c(2, 3, 4))
  json <- companion_out("--json", file)
  condition <- tryCatch(velmora_analyse(c(1, 1, 1), c(2, 3, 4)), velmora_error = function(c) c)
  expect_s3_class(condition, c("velmora_error", "error", "condition"), exact = TRUE)
  expect_identical(condition$stage, "DrawPoints")
  expect_identical(paste0('"', condition$message, '"'), sub('.*"error":(".*")}$', "\\1", json))
})

test_that("NA drops its pair with na_rm, else is an error naming its index", {
  expr <- c(1, 2, NA, 4, 5)
  calc <- c(1.1, 1.9, 3.2, NA, 5.2)
  expect_error(velmora_analyse(expr, calc), "expr\\[3\\] is NA")
  expect_error(velmora_analyse(calc, expr), "calc\\[3\\] is NA")
  expect_error(velmora_analyse(c(1, 2, 3, NA), c(1, 2, 3, 4)), "expr\\[4\\] is NA")
  expect_error(velmora_analyse(c(1, 2, 3), c(1, NaN, 3)), "calc\\[2\\] is NA")
  dropped <- velmora_analyse(expr, calc, na_rm = TRUE)
  kept <- velmora_analyse(c(1, 2, 5), c(1.1, 1.9, 5.2))
  expect_identical(dropped$ccc, kept$ccc)
  expect_identical(dropped$n, 3L)
  expect_identical(dropped$dropped, 2L)
})

test_that("integer columns are numbers; factor, logical and character columns are errors naming them", {
  expect_identical(velmora_analyse(1:4, c(1L, 3L, 2L, 4L))$ccc, velmora_analyse(c(1, 2, 3, 4), c(1, 3, 2, 4))$ccc)
  expect_error(velmora_analyse(factor(1:3), 1:3), "expr is a factor column")
  expect_error(velmora_analyse(1:3, c(TRUE, FALSE, TRUE)), "calc is a logical column")
  expect_error(velmora_analyse(c("1", "2"), 1:2), "expr is a character column")
  expect_error(velmora_analyse(c(1, Inf, 3), 1:3), "expr\\[2\\] is Inf")
  expect_error(velmora_analyse(1:3, 1:4), "expr has 3 values and calc 4")
})
