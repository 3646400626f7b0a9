#pragma once
// The JSON object "cv" of a training cell: the cross-validated values, the
// reasons of the undefined ones and, with --ci, their bootstrap bounds.

#include <string>

#include "study/CrossValidation.h"

namespace velmora::cli {

std::string CvJson(const TCrossValidated& cv);

}  // namespace velmora::cli
