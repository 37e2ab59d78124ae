// Writing labels into a set: the .Call routine behind tavik_write() of a
// set. Faults come back as "tavik_fault" records.
#include <Rcpp.h>

#include <string>
#include <vector>

#include "engine/TavikEnvironment.h"
#include "engine/TextConversion.h"
#include "entry/ArgumentConversion.h"
#include "entry/DataCommands.h"
#include "entry/FaultRecord.h"
#include "entry/Routines.h"
#include "model/SetLabels.h"
#include "model/SetMembers.h"

namespace {

// Labels as R gives them: integers for a set of integers, else texts in
// whatever encoding R marks.
Tavik::SetLabelsOutcome addFrom(const std::shared_ptr<Tavik::SetIdentifier>& set,
                                SEXP labels) {
  if (set->elementType == Tavik::SetIdentifier::Integer) {
    if (TYPEOF(labels) != INTSXP)
      throw std::invalid_argument("labels of a set of integers must be integers");
    const int* values = INTEGER(labels);
    return Tavik::addIntegerLabels(
        set, std::vector<int>(values, values + Rf_xlength(labels)));
  }
  if (TYPEOF(labels) != STRSXP)
    throw std::invalid_argument("labels must be texts");
  std::vector<std::wstring> texts;
  texts.reserve(static_cast<std::size_t>(Rf_xlength(labels)));
  for (R_xlen_t i = 0; i < Rf_xlength(labels); ++i) {
    try {
      texts.push_back(wstringArgument(STRING_ELT(labels, i)));
    } catch (const std::exception& failure) {
      // A text R can't translate: nothing has been added yet.
      Tavik::TavikFault fault;
      fault.kind = Tavik::TavikFault::Text;
      fault.row = static_cast<long>(i);
      fault.column = 0;
      throw Tavik::TavikException(failure.what(), fault);
    }
  }
  return Tavik::addLabels(set, texts);
}

}  // namespace

extern "C" SEXP tavik4r_AddLabels(SEXP setNameSEXP, SEXP labels) {
  BEGIN_RCPP
  return returningFaults(setNameSEXP, [&](const std::wstring& name) -> SEXP {
    std::shared_ptr<Tavik::SetIdentifier> set =
        Tavik::setNamed(DataSpace(), name);
    Tavik::SetLabelsOutcome outcome;
    try {
      outcome = addFrom(set, labels);
    } catch (const Tavik::TavikException& refused) {
      // Labels added before a refusal are in the engine's sets (and their
      // supersets): the cache is read afresh.
      if (!refused.fault().added.empty())
        Tavik::TavikEnvironmentState::getTavikResources().dropSets();
      throw;
    }
    if (!outcome.added.empty())
      Tavik::TavikEnvironmentState::getTavikResources().dropSets();
    Rcpp::CharacterVector added(outcome.added.size());
    for (std::size_t i = 0; i < outcome.added.size(); ++i)
      added[i] = Rcpp::String(engineTextToUtf8(outcome.added[i], "A label"),
                              CE_UTF8);
    return Rcpp::List::create(
        Rcpp::Named("before") = static_cast<int>(outcome.before),
        Rcpp::Named("after") = static_cast<int>(outcome.after),
        Rcpp::Named("not_given") = static_cast<int>(outcome.notGiven),
        Rcpp::Named("added") = added);
  });
  END_RCPP
}
