# The figure of a report or an evaluation, drawn by the same figure library
# and module as velmora-stats --figure, written as SVG, PDF or PNG.

velmora_figure <- function(x, file = NULL, format = NULL, kind = "parity", size = NULL, ci = NULL, title = "",
                           statistics_set = NULL, expr_title = NULL, calc_title = NULL) {
  if (!inherits(x, c("velmora_report", "velmora_evaluation"))) {
    stop("x is a result of velmora_report() or velmora_evaluate()", call. = FALSE)
  }
  if (is.null(format)) {
    format <- if (is.null(file)) "svg" else tolower(sub(".*\\.", "", basename(file)))
  }
  format <- .choice(format, "format", c("svg", "pdf", "png"))
  kind <- .choice(kind, "kind", c("parity", "residuals", "bland-altman"))
  if (!is.null(size)) {
    if (length(size) == 1) size <- c(size, size)
    size <- c(.whole(size[1], "size", 100, 10000), .whole(size[2], "size", 100, 10000))
  }
  study <- if (inherits(x, "velmora_report")) x$study else .subset2(x, "study")
  bytes <- .vm_figure(study, format, kind, size, .level(ci), .text(title, "title", null = FALSE),
                      .text(statistics_set, "statistics_set"), .text(expr_title, "expr_title"),
                      .text(calc_title, "calc_title"))
  if (is.null(file)) return(bytes)
  writeBin(bytes, .text(file, "file"))
  invisible(file)
}

# The validation page of an evaluation: the page library's HTML of its
# study, as velmora-stats --html writes the page of the same table.
velmora_html <- function(x, file, title = NULL) {
  if (!inherits(x, "velmora_evaluation")) stop("x is a result of velmora_evaluate()", call. = FALSE)
  source <- .subset2(x, "source")
  if (is.null(title)) title <- basename(source$name)
  page <- .vm_html(.subset2(x, "study"), .text(title, "title", null = FALSE), source, .subset2(x, "call"),
                   .vm_figure_module())
  writeLines(page, .text(file, "file", null = FALSE), sep = "", useBytes = TRUE)
  invisible(file)
}
