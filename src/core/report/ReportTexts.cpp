// The words of the report: why a value is undefined, the MAE judgement.

#include "report/Report.h"

namespace velmora {

std::string UndefinedText(TUndefined why) {
  switch (why) {
    case TUndefined::None:
    case TUndefined::NoTraining:
      return "";
    case TUndefined::NoPairs:
      return "the data set holds no pairs";
    case TUndefined::ObservedConstant:
      return "the observed values do not vary";
    case TUndefined::PredictedConstant:
      return "the calculated values do not vary";
    case TUndefined::ObservedZero:
      return "the observed values are all 0";
    case TUndefined::PredictedZero:
      return "the calculated values are all 0";
    case TUndefined::NoTrainingValues:
      return "the training set holds no values";
    case TUndefined::TrainingConstant:
      return "the training values do not vary";
    case TUndefined::ObservedAtTrainingMean:
      return "every observed value equals the training mean";
    case TUndefined::ZeroR2:
      return "r2 is 0";
    case TUndefined::TooFewKept:
      return "fewer than two pairs are left once the largest errors are set aside";
    case TUndefined::OutOfRange:
      return "it lies beyond the double range";
  }
  return "";
}

const char* MaeJudgementText(TMaeJudgement judgement) {
  switch (judgement) {
    case TMaeJudgement::Good:
      return "good";
    case TMaeJudgement::Moderate:
      return "moderate";
    case TMaeJudgement::Bad:
      return "bad";
  }
  return "";
}

}  // namespace velmora
