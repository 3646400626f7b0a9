\name{velmora_evaluate}
\alias{velmora_evaluate}
\title{Every model on every set}
\description{
Every model of \code{calc} against the observed column \code{expr} on each
set of the \code{set} column, as \code{velmora-stats --report} reads a
study table, run once by the core's study runner.
}
\usage{
velmora_evaluate(data, expr = NULL, calc = NULL, set = NULL, ci = NULL,
                 resamples = 10000, seed = 1, method = "bca",
                 train_labels = NULL, test_labels = NULL, ...)
}
\arguments{
  \item{data}{a data frame (or tibble), a table of \code{\link{velmora_read}} or a
    file's path.}
  \item{expr}{the observed column's name.}
  \item{calc}{the models: names, numbers from 1, a character vector, a
    comma-separated list or patterns such as \code{"pred_*"}.}
  \item{set}{the set column's name, or \code{NULL}.}
  \item{ci, resamples, seed, method}{the intervals, as for \code{\link{velmora_report}};
    with several models also their comparison.}
  \item{train_labels, test_labels}{the set labels of each role (by default
    the companion's).}
  \item{...}{passed to \code{\link{velmora_read}} when \code{data} is a path.}
}
\value{
An object of class \code{velmora_evaluation}: \code{x[[i]]} or
\code{x[[c(model, set)]]} is a \code{velmora_report}; \code{x$comparison}
the comparison of models per set (with \code{ci}); \code{as.data.frame(x)}
the companion's long table (\option{--table}), \code{as.data.frame(x, wide =
TRUE)} a row per model and set with a column per value.
}
\examples{
d <- data.frame(y = c(5.2, 6.1, 4.8, 6.4, 7.3, 5.9), p = c(5.0, 6.3, 5.1, 6.0, 7.0, 6.2),
                set = c("train", "train", "train", "test", "test", "test"))
e <- velmora_evaluate(d, expr = "y", calc = "p", set = "set")
e[[c("p", "test")]]$values$q2_f1
head(as.data.frame(e))
}
