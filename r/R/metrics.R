# Metric functions in the style of yardstick's numeric metrics (prefixed so
# that they do not mask its own): one double, the exact value of the
# report's entry, NA when na_rm = FALSE meets a missing value.

.metric_vec <- function(name, truth, estimate, train = NULL, na_rm = TRUE) {
  na_rm <- .flag(na_rm, "na_rm")
  truth <- .numbers(truth, "truth")
  estimate <- .numbers(estimate, "estimate")
  if (!na_rm && (anyNA(truth) || anyNA(estimate) || (!is.null(train) && anyNA(train)))) return(NA_real_)
  pairs <- .pairs(truth, estimate, TRUE, c("truth", "estimate"))
  study <- .vm_run_pairs(pairs$expr, pairs$calc, .training(train, TRUE), TRUE, NULL, 10000, 1, "bca")
  value <- .vm_cells(study)[[1]]$report$values[[name]]
  as.double(value)
}

velmora_r2_vec <- function(truth, estimate, na_rm = TRUE, ...) .metric_vec("r2", truth, estimate, na_rm = na_rm)
velmora_ccc_vec <- function(truth, estimate, na_rm = TRUE, ...) .metric_vec("ccc", truth, estimate, na_rm = na_rm)
velmora_rm2_vec <- function(truth, estimate, na_rm = TRUE, ...) .metric_vec("rm2_average", truth, estimate, na_rm = na_rm)
velmora_rmse_vec <- function(truth, estimate, na_rm = TRUE, ...) .metric_vec("rmse", truth, estimate, na_rm = na_rm)
velmora_mae_vec <- function(truth, estimate, na_rm = TRUE, ...) .metric_vec("mae", truth, estimate, na_rm = na_rm)
velmora_q2_f2_vec <- function(truth, estimate, na_rm = TRUE, ...) .metric_vec("q2_f2", truth, estimate, na_rm = na_rm)
velmora_q2_f1_vec <- function(truth, estimate, train, na_rm = TRUE, ...) {
  .metric_vec("q2_f1", truth, estimate, train, na_rm)
}
velmora_q2_f3_vec <- function(truth, estimate, train, na_rm = TRUE, ...) {
  .metric_vec("q2_f3", truth, estimate, train, na_rm)
}

# IIC is the agreement's (the report does not hold it).
velmora_iic_vec <- function(truth, estimate, na_rm = TRUE, ...) {
  na_rm <- .flag(na_rm, "na_rm")
  truth <- .numbers(truth, "truth")
  estimate <- .numbers(estimate, "estimate")
  if (!na_rm && (anyNA(truth) || anyNA(estimate))) return(NA_real_)
  pairs <- .pairs(truth, estimate, TRUE, c("truth", "estimate"))
  study <- .vm_run_pairs(pairs$expr, pairs$calc, NULL, FALSE, NULL, 10000, 1, "bca")
  .vm_cells(study)[[1]]$agreement$iic
}
