\name{velmora_figure}
\alias{velmora_figure}
\title{The figure of a report or an evaluation}
\description{
The parity, residuals or Bland-Altman figure of every model on every set,
drawn by the same figure library and module as \code{velmora-stats
--figure}: the same bytes.
}
\usage{
velmora_figure(x, file = NULL, format = NULL, kind = "parity", size = NULL, ci = NULL,
               title = "", statistics_set = NULL, expr_title = NULL, calc_title = NULL)
}
\arguments{
  \item{x}{a result of \code{\link{velmora_report}} or \code{\link{velmora_evaluate}}.}
  \item{file}{the file to write; \code{NULL} returns the bytes.}
  \item{format}{\code{"svg"}, \code{"pdf"} or \code{"png"} (by default the
    file's extension, else SVG).}
  \item{kind}{\code{"parity"}, \code{"residuals"} or \code{"bland-altman"}.}
  \item{size}{the figure's width and height (100 to 10000), one number for both.}
  \item{ci}{for a Bland-Altman figure, the level of the bands around its lines.}
  \item{title}{the figure's title.}
  \item{statistics_set}{the set whose statistics and lines the figure shows.}
  \item{expr_title, calc_title}{the axes' names (by default the columns'); with
    several models the calc title names every panel's axis.}
}
\value{The bytes (a raw vector) without \code{file}, else \code{file}, invisibly.}
\examples{
svg <- velmora_figure(velmora_report(c(1, 2, 3, 4), c(1.1, 1.9, 3.2, 3.8)))
length(svg)
}
