\name{velmora_read}
\alias{velmora_read}
\title{A file read as velmora-stats reads it}
\description{
Reads a pairs file, a CSV or TSV table or an \file{.xlsx} workbook (by its
name, or \code{format}) exactly as the companion does.
}
\usage{
velmora_read(file, expr = NULL, calc = NULL, set = NULL, id = NULL, sheet = NULL,
             format = NULL, delimiter = NULL, decimal_comma = FALSE, header = TRUE,
             missing = NULL, train_labels = NULL, test_labels = NULL)
}
\arguments{
  \item{file}{the file's path.}
  \item{expr, calc, set, id}{columns by header name or number from 1, as
    \option{--expr}, \option{--calc}, \option{--set} and \option{--id};
    \code{calc} may name several models, a comma-separated list or a pattern
    such as \code{"pred_*"}.}
  \item{sheet}{a workbook's sheet by name or number.}
  \item{format}{\code{"pairs"}, \code{"csv"}, \code{"tsv"} or \code{"xlsx"}.}
  \item{delimiter, decimal_comma, header, missing}{as the companion's options of
    the same names; \code{missing} a character vector of words.}
  \item{train_labels, test_labels}{the set labels of each role, kept for
    \code{\link{velmora_evaluate}}.}
}
\value{
An object of class \code{velmora_table}: \code{expr}, \code{models} (a named
list of columns, \code{NA} where a cell is missing), the set labels, ids and
lines; \code{as.data.frame()} gives its columns. A file that cannot be read
is a \code{velmora_error} with the companion's message.
}
\examples{
f <- tempfile(fileext = ".csv")
writeLines(c("y,p", "1,1.1", "2,1.9", "3,3.2"), f)
as.data.frame(velmora_read(f, expr = "y", calc = "p"))
}
