# Each value's help text from the core's catalogue, and the help pages'
# lists of them (made when the package is built, by \Sexpr in man/).

.catalogue <- function() .vm_catalogue()

# The Rd \describe list of the agreement's, the report's or the criteria's
# values: each name with its formula and source.
.rd_values <- function(kind) {
  texts <- .vm_catalogue()[[kind]]
  escape <- function(x) gsub("([%{}\\\\])", "\\\\\\1", x)
  items <- sprintf("\\item{\\code{%s}}{%s}", escape(names(texts)), escape(texts))
  paste(c("\\describe{", items, "}"), collapse = "\n")
}
