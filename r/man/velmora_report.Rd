\name{velmora_report}
\alias{velmora_report}
\title{The external-validation report of observed against predicted values}
\description{
Every value of the report, its criteria and, with \code{ci}, the bootstrap
interval of every value: the same numbers as \code{velmora-stats --json
--report}, each its formula's exact value on the input doubles.
}
\usage{
velmora_report(expr, calc, train = NULL, ci = NULL, resamples = 10000, seed = 1,
               method = "bca", na_rm = FALSE)
}
\arguments{
  \item{expr}{the observed values (numbers; integers are numbers).}
  \item{calc}{the predictions, one per observed value.}
  \item{train}{the training set's observed values, where there are any:
    \code{q2_f1}, \code{q2_f3} and the MAE judgement need them, and the
    scaled rm2 values then scale by the training range.}
  \item{ci}{a level such as 0.95 for the intervals, or \code{NULL}.}
  \item{resamples}{the bootstrap's resamples of the pairs, 100 to 10^6.}
  \item{seed}{the resamples' seed, a whole number from 0 to 2^53; the same
    for any number of threads.}
  \item{method}{\code{"bca"} or \code{"percentile"}.}
  \item{na_rm}{\code{TRUE} drops the pairs holding \code{NA} (and \code{NA}
    of \code{train}); otherwise \code{NA} is an error naming its index.}
}
\value{
An object of class \code{velmora_report}: \code{values} (a named list, \code{NA}
where undefined, with the reason in \code{why}), \code{criteria} (\code{TRUE},
\code{FALSE} or \code{NA}), \code{agreement}, and with \code{ci}
\code{intervals} (a data frame of each value's bounds),
\code{criteria_shares} (the share of resamples in which each criterion
holds) and \code{analytic} (Fisher's, Lin's and Bland and Altman's
intervals). It prints as the companion's report text; \code{as.data.frame()}
gives its rows of the long table (\code{velmora-stats --table}): the columns
file, model, set, value_name, value (a number), text (a word such as
\code{"pass"}, where the value is one), lower and upper.

The values (y observed, p predicted, mean_t the training mean):
\Sexpr[results=rd,stage=build]{velmora:::.rd_values("report")}

The criteria:
\Sexpr[results=rd,stage=build]{velmora:::.rd_values("criteria")}
}
\seealso{\code{\link{velmora_evaluate}}, \code{\link{velmora_analyse}}, \code{\link{velmora_ccc_vec}}}
\examples{
r <- velmora_report(c(1, 2, 3, 4), c(1.1, 1.9, 3.2, 3.8))
r
r$values$q2_f2
head(as.data.frame(r))
}
