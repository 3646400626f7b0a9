# Every model on every set: velmora_evaluate(), its reports by model and
# set, its long and wide forms and the comparison of models.

velmora_evaluate <- function(data, expr = NULL, calc = NULL, set = NULL, ci = NULL, resamples = 10000, seed = 1,
                             method = "bca", train_labels = NULL, test_labels = NULL, ...) {
  options <- .intervals(ci, resamples, seed, method)
  if (is.character(data) && length(data) == 1) data <- velmora_read(data, expr = expr, calc = calc, set = set, ...)
  file <- NA_character_
  lines <- numeric()
  ids <- character()
  id_column <- character()
  if (inherits(data, "velmora_table")) {
    file <- data$file
    frame <- as.data.frame(data)
    expr <- if (is.null(data$expr_name)) "expr" else data$expr_name
    calc <- names(data$models)
    set <- data$set_column
    if (is.null(train_labels)) train_labels <- data$train_labels
    if (is.null(test_labels)) test_labels <- data$test_labels
    if (length(data$lines) == length(data$expr)) lines <- data$lines
    ids <- data$ids
    if (!is.null(data$id)) id_column <- data$id
  } else if (is.data.frame(data)) {
    frame <- data
    if (is.null(expr) || is.null(calc)) {
      stop("velmora_evaluate needs expr and calc: the names of the observed and the model columns", call. = FALSE)
    }
  } else {
    stop("data is a data frame, a table of velmora_read() or a file's name", call. = FALSE)
  }
  expr <- .text(expr, "expr", null = FALSE)
  if (!is.null(set)) set <- .text(set, "set")
  models <- .models_of(names(frame), calc, c(expr, set))
  columns <- lapply(models, function(name) .numbers(frame[[name]], name))
  names(columns) <- models
  labels <- NULL
  if (!is.null(set)) {
    if (!(set %in% names(frame))) stop(sprintf("data has no column %s", set), call. = FALSE)
    labels <- as.character(frame[[set]])
    labels[is.na(labels)] <- ""
  }
  if (!(expr %in% names(frame))) stop(sprintf("data has no column %s", expr), call. = FALSE)
  study <- .vm_run_study(.numbers(frame[[expr]], expr), columns, labels, if (is.null(set)) "" else set, expr,
                         lines, ids, .labels(train_labels, "train_labels"), .labels(test_labels, "test_labels"),
                         options$level, options$resamples, options$seed, options$method, TRUE)
  cells <- .vm_cells(study)
  reports <- lapply(seq_along(cells), function(i) .report_of(study, i, file = file))
  names(reports) <- vapply(cells, function(cell) .key(cell$model, cell$set), "")
  comparison <- Filter(Negate(is.null), lapply(cells, function(cell) {
    if (is.null(cell$comparison)) NULL else c(list(set = cell$set, first = cell$model), cell$comparison)
  }))
  source <- list(name = if (is.na(file)) "data frame" else file,
                 format = if (inherits(data, "velmora_table")) data$format else "data frame",
                 sheet = if (inherits(data, "velmora_table")) data$sheet, size = if (inherits(data, "velmora_table")) data$size,
                 sha256 = if (inherits(data, "velmora_table")) data$sha256,
                 roles = c("expr", rep("calc", length(models)), if (!is.null(set)) "set", if (length(id_column)) "id"),
                 columns = c(expr, models, set, id_column), notes = character())
  structure(list(reports = reports, comparison = if (is.null(options$level)) NULL else comparison,
                 notes = .vm_notes(study), study = study, file = file, source = source,
                 call = gsub("[[:space:]]+", " ", paste(deparse(match.call()), collapse = " "))),
            class = "velmora_evaluation")
}

.key <- function(model, set) if (is.na(set)) model else paste(model, set, sep = " / ")

# The model columns `calc` names: names or numbers from 1, comma-separated
# lists or patterns (* and ?) matching in the data's order, never expr or set.
.models_of <- function(columns, calc, excluded) {
  if (is.numeric(calc)) calc <- as.character(calc)
  if (!is.character(calc) || !length(calc)) stop("calc names the model columns", call. = FALSE)
  parts <- unlist(strsplit(calc, ",", fixed = TRUE))
  chosen <- character()
  for (part in trimws(parts)) {
    if (grepl("^[0-9]+$", part) && !(part %in% columns)) {
      k <- as.integer(part)
      if (k < 1 || k > length(columns)) stop(sprintf("calc column %s: the data has %d columns", part, length(columns)),
                                             call. = FALSE)
      found <- columns[k]
    } else if (grepl("[*?]", part)) {
      found <- setdiff(columns[grepl(utils::glob2rx(part), columns)], excluded)
    } else {
      found <- intersect(part, columns)
    }
    if (!length(found)) {
      stop(sprintf("calc %s matches no column; the columns are %s", part, paste(columns, collapse = ", ")),
           call. = FALSE)
    }
    chosen <- union(chosen, found)
  }
  chosen
}

#' @export
`[[.velmora_evaluation` <- function(x, i, ...) {
  reports <- .subset2(x, "reports")
  if (is.numeric(i)) return(reports[[i]])
  key <- if (length(i) == 2) .key(i[1], i[2]) else i
  if (!(key %in% names(reports))) {
    folded <- vapply(reports, function(r) .key(r$model, if (is.na(r$set)) NA else tolower(trimws(r$set))), "")
    want <- if (length(i) == 2) .key(i[1], tolower(trimws(i[2]))) else key
    if (!(want %in% folded)) {
      stop(sprintf("the evaluation has no result %s; its keys are %s", key, paste(names(reports), collapse = ", ")),
           call. = FALSE)
    }
    return(reports[[match(want, folded)]])
  }
  reports[[key]]
}

#' @export
length.velmora_evaluation <- function(x) length(.subset2(x, "reports"))

#' @export
print.velmora_evaluation <- function(x, ...) {
  reports <- .subset2(x, "reports")
  for (key in names(reports)) {
    cat(key, "\n", sep = "")
    print(reports[[key]])
  }
  for (note in .subset2(x, "notes")) cat(note, "\n", sep = "")
  invisible(x)
}

#' @export
as.data.frame.velmora_evaluation <- function(x, row.names = NULL, optional = FALSE, wide = FALSE, ...) {
  study <- .subset2(x, "study")
  file <- .subset2(x, "file")
  if (!wide) return(.long_frame(.vm_study_long_rows(study), file))
  table <- .vm_wide_rows(study, if (is.na(file)) "" else file)
  frame <- data.frame(file = rep(file, length(table$model)), model = table$model, set = table$set,
                      reference = table$reference, stringsAsFactors = FALSE)
  for (name in names(table$fields)) frame[[name]] <- table$fields[[name]]
  frame
}
