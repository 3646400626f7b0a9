\name{velmora_analyse}
\alias{velmora_analyse}
\title{The window's analysis of one data set}
\description{
The window's four values and texts of the pairs \code{(expr[i], calc[i])},
with the exact values \code{velmora-stats --json} prints.
}
\usage{
velmora_analyse(expr, calc, na_rm = FALSE)
}
\arguments{
  \item{expr}{the observed values.}
  \item{calc}{the calculated values, one per observed value.}
  \item{na_rm}{\code{TRUE} drops the pairs holding \code{NA}; otherwise
    \code{NA} is an error naming its index.}
}
\value{
An object of class \code{velmora_agreement}, a list of the values below
(\code{NA} where undefined), \code{texts} (the window's four result texts,
which it prints) and \code{dropped}. Where the window's analysis stops (a
column of one value, an overflow) the error is a condition of class
\code{c("velmora_error", "error", "condition")} with its \code{stage} and
message.

\Sexpr[results=rd,stage=build]{velmora:::.rd_values("agreement")}
}
\examples{
velmora_analyse(c(5.2, 6.1, 4.8, 6.4), c(5.0, 6.3, 5.1, 6.0))
tryCatch(velmora_analyse(c(1, 1, 1), c(1, 2, 3)), velmora_error = function(e) e$stage)
}
