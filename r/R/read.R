# Files read as velmora-stats reads them: velmora_read() and its table.

velmora_read <- function(file, expr = NULL, calc = NULL, set = NULL, id = NULL, sheet = NULL, format = NULL,
                         delimiter = NULL, decimal_comma = FALSE, header = TRUE, missing = NULL,
                         train_labels = NULL, test_labels = NULL) {
  file <- .text(path.expand(.text(file, "file", null = FALSE)), "file")
  column <- function(x, name) if (is.numeric(x)) .text(as.character(.whole(x, name, 1, 2^31)), name) else .text(x, name)
  expr <- column(expr, "expr")
  set <- column(set, "set")
  id <- column(id, "id")
  sheet <- column(sheet, "sheet")
  if (!is.null(format)) format <- .choice(format, "format", c("pairs", "csv", "tsv", "xlsx"))
  delimiter <- .text(delimiter, "delimiter")
  if (!is.null(missing)) {
    if (!is.character(missing)) stop("missing is a character vector of words", call. = FALSE)
    if (length(missing) == 1) missing <- strsplit(missing, ",", fixed = TRUE)[[1]]
  }
  calc_list <- if (is.null(calc)) character() else vapply(seq_along(calc), function(i) column(calc[[i]], "calc"), "")
  study <- !is.null(set) || length(calc_list) > 1 || any(grepl("[,*?[]", calc_list))
  if (study && !length(calc_list)) stop("a table with a set column needs calc: the model columns", call. = FALSE)
  values <- .vm_read(file, format, expr, calc_list, study, set, id, sheet, delimiter,
                     .flag(decimal_comma, "decimal_comma"), .flag(header, "header"), missing)
  if (!is.null(values$problem)) stop(velmora_error(paste0(file, ": ", values$problem)))
  values$file <- file
  values$id <- id
  values$train_labels <- .labels(train_labels, "train_labels")
  values$test_labels <- .labels(test_labels, "test_labels")
  structure(values, class = "velmora_table")
}

.labels <- function(x, name) {
  if (is.null(x)) return(NULL)
  if (!is.character(x)) stop(sprintf("%s is a character vector of set labels", name), call. = FALSE)
  if (length(x) == 1) x <- strsplit(x, ",", fixed = TRUE)[[1]]
  x[nzchar(trimws(x))]
}

#' @export
as.data.frame.velmora_table <- function(x, row.names = NULL, optional = FALSE, ...) {
  columns <- c(stats::setNames(list(x$expr), if (is.null(x$expr_name)) "expr" else x$expr_name), x$models)
  if (!is.null(x$set_column)) columns[[x$set_column]] <- x$set_labels[x$label_of_row]
  if (length(x$ids)) columns$id <- x$ids
  as.data.frame(columns, stringsAsFactors = FALSE, check.names = FALSE)
}

#' @export
print.velmora_table <- function(x, ...) {
  cat(sprintf("velmora table of %s: %d rows, columns %s\n", x$file, length(x$expr),
              paste(names(as.data.frame(x)), collapse = ", ")))
  invisible(x)
}
