# The window's analysis of one data set: velmora_analyse() and its printing.

velmora_analyse <- function(expr, calc, na_rm = FALSE) {
  pairs <- .pairs(expr, calc, .flag(na_rm, "na_rm"))
  study <- .vm_run_pairs(pairs$expr, pairs$calc, NULL, FALSE, NULL, 10000, 1, "bca")
  .agreement_of(.vm_cells(study)[[1]]$agreement, pairs$dropped)
}

.agreement_of <- function(agreement, dropped = 0) {
  .stop_analysis(agreement)
  values <- agreement[setdiff(names(agreement), c("window", "stage", "message"))]
  values$texts <- .vm_texts(agreement$window)
  values$dropped <- dropped
  structure(values, class = "velmora_agreement")
}

#' @export
print.velmora_agreement <- function(x, ...) {
  cat(x$texts, sep = "\n")
  invisible(x)
}
