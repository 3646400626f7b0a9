# The checks of the functions' arguments: a value of the wrong type or out
# of range is an error naming the argument, given before the core sees it.

.shown <- function(x) {
  text <- if (is.character(x)) paste0('"', x[1], '"') else paste(format(x), collapse = " ")
  if (nchar(text) > 60) paste0(substr(text, 1, 57), "...") else text
}

# A column of numbers as doubles: integer columns are numbers; a factor,
# logical or character column is an error naming it.
.numbers <- function(x, name) {
  if (is.factor(x) || is.logical(x) || is.character(x) || !is.numeric(x) || !is.null(dim(x)) && length(dim(x)) > 1) {
    kind <- if (is.factor(x)) "factor" else class(x)[1]
    stop(sprintf("%s is a %s column, not numbers", name, kind), call. = FALSE)
  }
  values <- as.double(x)
  bad <- which(is.infinite(values))
  if (length(bad)) stop(sprintf("%s[%d] is %s", name, bad[1], format(values[bad[1]])), call. = FALSE)
  values
}

.flag <- function(x, name) {
  if (!is.logical(x) || length(x) != 1 || is.na(x)) stop(sprintf("%s is TRUE or FALSE, not %s", name, .shown(x)), call. = FALSE)
  x
}

.text <- function(x, name, null = TRUE) {
  if (is.null(x) && null) return(NULL)
  if (!is.character(x) || length(x) != 1 || is.na(x)) stop(sprintf("%s is one text, not %s", name, .shown(x)), call. = FALSE)
  x
}

.choice <- function(x, name, choices) {
  if (!is.character(x) || length(x) != 1 || !(x %in% choices)) {
    quoted <- paste0('"', choices, '"')
    or <- paste(paste(quoted[-length(quoted)], collapse = ", "), "or", quoted[length(quoted)])
    stop(sprintf("%s must be %s, not %s", name, or, .shown(x)), call. = FALSE)
  }
  x
}

# A whole number from `low` to `high` (a double: R's doubles are whole up to 2^53).
.whole <- function(x, name, low, high) {
  if (!is.numeric(x) || length(x) != 1 || is.na(x) || x != trunc(x) || x < low || x > high) {
    stop(sprintf("%s is a whole number from %s to %s, not %s", name, format(low, scientific = FALSE),
                 format(high, scientific = FALSE), .shown(x)), call. = FALSE)
  }
  as.double(x)
}

.level <- function(x, name = "ci") {
  if (is.null(x)) return(NULL)
  if (!is.numeric(x) || length(x) != 1 || is.na(x) || !(x > 0 && x < 1)) {
    stop(sprintf("%s is a level between 0 and 1, such as 0.95, not %s", name, .shown(x)), call. = FALSE)
  }
  as.double(x)
}

# The interval arguments, checked also without ci.
.intervals <- function(ci, resamples, seed, method) {
  list(level = .level(ci), resamples = .whole(resamples, "resamples", 100, 1e6),
       seed = .whole(seed, "seed", 0, 2^53), method = .choice(method, "method", c("bca", "percentile")))
}

# The pairs (expr[i], calc[i]): of one length, finite; with na_rm the pairs
# holding NA are dropped, else the first NA is an error naming its index.
.pairs <- function(expr, calc, na_rm, names = c("expr", "calc")) {
  expr <- .numbers(expr, names[1])
  calc <- .numbers(calc, names[2])
  if (length(expr) != length(calc)) {
    stop(sprintf("%s has %d values and %s %d; they must be pairs", names[1], length(expr), names[2], length(calc)),
         call. = FALSE)
  }
  missing <- is.na(expr) | is.na(calc)
  if (any(missing) && !na_rm) {
    i <- which(missing)[1]
    name <- if (is.na(expr[i])) names[1] else names[2]
    stop(sprintf("%s[%d] is NA (na_rm = TRUE drops the pairs with a missing value)", name, i), call. = FALSE)
  }
  list(expr = expr[!missing], calc = calc[!missing], dropped = sum(missing))
}

# The training set's observed values, NA dropped with na_rm.
.training <- function(train, na_rm) {
  if (is.null(train)) return(NULL)
  values <- .numbers(train, "train")
  if (anyNA(values) && !na_rm) {
    stop(sprintf("train[%d] is NA (na_rm = TRUE drops it)", which(is.na(values))[1]), call. = FALSE)
  }
  values[!is.na(values)]
}
