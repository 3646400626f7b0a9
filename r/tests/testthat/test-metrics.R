# The metric functions: the exact value as one double, NA when na_rm = FALSE
# meets a missing value. CCC and Q2 of the four pairs by hand: the squared
# errors sum to 1/10 against 5 about the mean, so Q2_F2 = 1 - 1/50 = 49/50;
# CCC = 2 s_xy / (s_x^2 + s_y^2 + (mean_x - mean_y)^2) = 2 * 1.21 / (1.25 + 1.295 + 0) = 94/95
# (the sums over n: s_xy = 4.84/4, s_x^2 = 5/4, s_y^2 = 5.18/4, equal means).

expr <- c(1, 2, 3, 4)
calc <- c(1.1, 1.9, 3.2, 3.8)

test_that("the values are the exact ones", {
  expect_identical(velmora_ccc_vec(expr, calc), 94 / 95)
  expect_identical(velmora_q2_f2_vec(expr, calc), 49 / 50)
})

test_that("each metric is the report's value, q2_f1 and q2_f3 against the training set", {
  train <- c(0.5, 2.5, 4.5, 1.5)
  report <- velmora_report(expr, calc, train = train)
  metrics <- list(r2 = velmora_r2_vec(expr, calc), ccc = velmora_ccc_vec(expr, calc),
                  rm2_average = velmora_rm2_vec(expr, calc), rmse = velmora_rmse_vec(expr, calc),
                  mae = velmora_mae_vec(expr, calc), q2_f1 = velmora_q2_f1_vec(expr, calc, train),
                  q2_f3 = velmora_q2_f3_vec(expr, calc, train))
  for (name in names(metrics)) expect_identical(metrics[[name]], report$values[[name]], label = name)
  expect_identical(velmora_iic_vec(expr, calc), velmora_analyse(expr, calc)$iic)
  expect_false(is.na(metrics$q2_f1))
})

test_that("a missing value is dropped with na_rm and gives NA without it", {
  with_na <- c(expr, NA)
  expect_identical(velmora_ccc_vec(with_na, c(calc, 2)), 94 / 95)
  for (metric in list(velmora_ccc_vec, velmora_iic_vec, velmora_rmse_vec)) {
    expect_identical(metric(with_na, c(calc, 2), na_rm = FALSE), NA_real_)
  }
  expect_identical(velmora_q2_f1_vec(expr, calc, c(1, NA, 3), na_rm = FALSE), NA_real_)
  expect_identical(velmora_q2_f2_vec(c(1, 1, 1), c(1, 2, 3)), NA_real_)
})
