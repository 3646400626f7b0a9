# The companion velmora-stats as the reference: its JSON numbers as the
# shortest texts it prints, compared with the shortest text of each double
# the package gives (equal texts, equal doubles). Tests that need it skip
# without VELMORA_STATS.

companion <- function() {
  stats <- Sys.getenv("VELMORA_STATS")
  if (!nzchar(stats)) skip("velmora-stats is not built")
  stats
}

companion_out <- function(...) {
  as.vector(suppressWarnings(system2(companion(), shQuote(c(...)), stdout = TRUE, stderr = FALSE)))
}

# The members of the JSON object `text` whose values are numbers, null,
# true or false, by name, as written (nested objects are left to
# json_object()).
json_scalars <- function(text) {
  found <- regmatches(text, gregexpr('"([a-z0-9_]+)":(-?[0-9][0-9.eE+-]*|null|true|false)(?=[,}])', text, perl = TRUE))[[1]]
  stats::setNames(sub('^"[a-z0-9_]+":', "", found), sub('^"([a-z0-9_]+)":.*', "\\1", found))
}

# The text of the object member `name` ({...}, braces balanced).
json_object <- function(text, name) {
  start <- regexpr(paste0('"', name, '":\\{'), text)
  if (start < 0) return(NULL)
  chars <- strsplit(substring(text, start + attr(start, "match.length") - 1), "")[[1]]
  depth <- cumsum((chars == "{") - (chars == "}"))
  paste(chars[seq_len(which(depth == 0)[1])], collapse = "")
}

# A value as the companion's JSON writes it.
as_json <- function(value) {
  if (is.logical(value)) return(if (is.na(value)) "null" else tolower(as.character(value)))
  if (is.character(value)) return(if (is.na(value)) "null" else value)
  if (is.na(value)) return("null")
  velmora:::.vm_shortest(value)
}

# Pairs written so that every double reads back exactly.
pairs_file <- function(expr, calc) {
  path <- tempfile(fileext = ".txt")
  writeLines(c(length(expr), sprintf("%.17g %.17g", expr, calc)), path)
  path
}

expect_json_values <- function(values, json, keys = intersect(names(values), names(json))) {
  expect_gt(length(keys), 0)
  for (key in keys) expect_identical(as_json(values[[key]]), json[[key]], label = key)
}
