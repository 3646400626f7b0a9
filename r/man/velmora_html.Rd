\name{velmora_html}
\alias{velmora_html}
\title{The validation page of an evaluation}
\description{
Writes one self-contained HTML file with each model on each set: the four
values, the report with its criteria, the intervals, the comparison of
models, the parity figure, the definitions and the provenance of every
number; the page \code{velmora-stats --html} writes of the same table.
}
\usage{
velmora_html(x, file, title = NULL)
}
\arguments{
  \item{x}{a result of \code{\link{velmora_evaluate}}.}
  \item{file}{the page's file.}
  \item{title}{the page's title (by default the data file's name).}
}
\value{\code{file}, invisibly.}
\examples{
d <- data.frame(y = c(5.2, 6.1, 4.8, 6.4), p = c(5.0, 6.3, 5.1, 6.0))
page <- tempfile(fileext = ".html")
velmora_html(velmora_evaluate(d, expr = "y", calc = "p"), page)
file.exists(page)
}
