library(testthat)
library(velmora)

# R warns of an unset time zone; the tests' texts do not depend on it.
if (!nzchar(Sys.getenv("TZ"))) Sys.setenv(TZ = "UTC")
test_check("velmora")
