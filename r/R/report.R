# The external-validation report of one data set: velmora_report(), its
# printing as the companion's text and its long form.

velmora_report <- function(expr, calc, train = NULL, ci = NULL, resamples = 10000, seed = 1, method = "bca",
                           na_rm = FALSE) {
  options <- .intervals(ci, resamples, seed, method)
  na_rm <- .flag(na_rm, "na_rm")
  pairs <- .pairs(expr, calc, na_rm)
  training <- .training(train, na_rm)
  study <- .vm_run_pairs(pairs$expr, pairs$calc, training, TRUE, options$level, options$resamples, options$seed,
                         options$method)
  .report_of(study, 1, dropped = pairs$dropped)
}

# The report of cell `index` (from 1) of a study.
.report_of <- function(study, index, dropped = 0, file = NA_character_) {
  cell <- .vm_cells(study)[[index]]
  report <- cell$report
  structure(list(values = report$values, criteria = report$criteria, why = report$why,
                 agreement = cell$agreement, model = cell$model, set = cell$set, role = cell$role,
                 skipped = cell$skipped, dropped = dropped, file = file,
                 max_abs_error_line = cell$max_abs_error_line, max_abs_error_id = cell$max_abs_error_id,
                 intervals = cell$ci$values, criteria_shares = cell$ci$criteria_shares, ci = cell$ci,
                 analytic = cell$analytic, study = study, index = index),
            class = "velmora_report")
}

#' @export
print.velmora_report <- function(x, ...) {
  cat(.vm_report_text(x$study, x$index - 1L))
  invisible(x)
}

# Rows of the long table (the core's) under `file`, in the columns of
# velmora-stats --table.
.long_frame <- function(rows, file) {
  frame <- as.data.frame(rows, stringsAsFactors = FALSE)
  cbind(data.frame(file = rep(file, nrow(frame)), stringsAsFactors = FALSE), frame)
}

#' @export
as.data.frame.velmora_report <- function(x, row.names = NULL, optional = FALSE, ...) {
  .long_frame(.vm_long_rows(x$study, x$index - 1L), x$file)
}
