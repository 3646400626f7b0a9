\name{velmora_ccc_vec}
\alias{velmora_ccc_vec}
\alias{velmora_r2_vec}
\alias{velmora_iic_vec}
\alias{velmora_rm2_vec}
\alias{velmora_rmse_vec}
\alias{velmora_mae_vec}
\alias{velmora_q2_f1_vec}
\alias{velmora_q2_f2_vec}
\alias{velmora_q2_f3_vec}
\title{Metric functions of one value}
\description{
Each value of the report as one double, in the style of yardstick's
numeric metric functions (prefixed so that they do not mask its own): the
exact value, \code{NA} where it is undefined or when \code{na_rm = FALSE}
meets a missing value. \code{velmora_rm2_vec} is the report's
\code{rm2_average}.
}
\usage{
velmora_ccc_vec(truth, estimate, na_rm = TRUE, ...)
velmora_r2_vec(truth, estimate, na_rm = TRUE, ...)
velmora_iic_vec(truth, estimate, na_rm = TRUE, ...)
velmora_rm2_vec(truth, estimate, na_rm = TRUE, ...)
velmora_rmse_vec(truth, estimate, na_rm = TRUE, ...)
velmora_mae_vec(truth, estimate, na_rm = TRUE, ...)
velmora_q2_f1_vec(truth, estimate, train, na_rm = TRUE, ...)
velmora_q2_f2_vec(truth, estimate, na_rm = TRUE, ...)
velmora_q2_f3_vec(truth, estimate, train, na_rm = TRUE, ...)
}
\arguments{
  \item{truth}{the observed values.}
  \item{estimate}{the predictions.}
  \item{train}{the training set's observed values.}
  \item{na_rm}{\code{TRUE} drops the pairs holding \code{NA}.}
  \item{...}{not used.}
}
\value{One double.}
\examples{
velmora_ccc_vec(c(1, 2, 3, 4), c(1.1, 1.9, 3.2, 3.8))
velmora_ccc_vec(c(1, 2, NA, 4), c(1.1, 1.9, 3.2, 3.8), na_rm = FALSE)
}
