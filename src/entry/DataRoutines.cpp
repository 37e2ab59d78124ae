// The .Call routines that read and write identifiers, describe them, and
// read and add to sets. The entry points (GetData, SetData) run in Rcpp's
// random-number scope and raise failures as R conditions of the exception's
// type; the routines behind the R functions return faults in the caller's
// data, engine refusals and any other failure as "tavik_fault" records,
// which the R functions raise as conditions of their own classes.
#include <Rcpp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TavikEnvironment.h"
#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "entry/ArgumentConversion.h"
#include "entry/FaultRecord.h"
#include "entry/Routines.h"
#include "model/IdentifierDescription.h"
#include "model/SetLabels.h"
#include "model/TavikSpace.h"
#include "rbridge/ProgressBar.h"
#include "rbridge/RConversions.h"
#include "rbridge/ReadTable.h"
#include "rbridge/Value.h"
#include "rbridge/WriteTable.h"

namespace {

// Sets that may have gained labels are read afresh by the next command.
void dropSets() {
  Tavik::TavikEnvironmentState::getTavikResources().dropSets();
}

Tavik::TavikSpace& dataSpace() {
  Tavik::TavikResources& resources =
      Tavik::TavikEnvironmentState::getTavikResources();
  Tavik::TavikSpace* space = resources.getSpace();
  if (space != nullptr) return *space;
  if (!resources.lostLibrary.empty())
    throw std::logic_error(
        "The engine library " + w2a(resources.lostLibrary) +
        " is not loaded: closing the last project unloaded it and loading "
        "it again failed (" +
        w2a(resources.lostReason) +
        "). Load an engine library, then open a project.");
  throw std::logic_error(
      "You need to load lib Tavik dll & open an Tavik Project first..");
}

// A data frame for an identifier over sets, a vector of length one for a
// scalar.
SEXP getData(const std::wstring& identifierName, Tavik::LabelForm labels) {
  std::shared_ptr<Tavik::MultiDimIdentifier> identifier =
      dataSpace().createMultiDimIdentifier(identifierName);
  if (identifier->domain.empty()) {
    R::Value holder;
    identifier->storeScalarTo(holder);
    return holder.createSExpr();
  }
  R::ReadTable table;
  identifier->storeTo(table, labels);
  return table.createDataFrame();
}

// Writes dataFrame into the identifier (or the one value of a scalar):
// replacing all its data, or only assigning the frame's rows;
// unknownElementMode 1 adds labels missing from a domain set.
Tavik::WriteOutcome writeData(SEXP dataFrame, const std::wstring& name,
                              int unknownElementMode, bool replace,
                              const Tavik::WriteOptions& options) {
  if (static_cast<unsigned int>(unknownElementMode) > 1)
    throw std::logic_error(
        "The mode for unknown elements should be either 0 or 1.");
  std::shared_ptr<Tavik::MultiDimIdentifier> identifier =
      dataSpace().createMultiDimIdentifier(name);
  for (auto& set : identifier->domain)
    set->setAddsMissingLabels(unknownElementMode == 1);
  identifier->writeOptions = options;

  if (identifier->domain.empty()) {
    R::Value holder(dataFrame);
    identifier->loadScalarFrom(holder);
    return identifier->outcome;
  }
  Rcpp::DataFrame frame = R::asDataFrame(dataFrame);
  R::WriteTable table(frame);
  long added = 0;
  for (auto& set : identifier->domain) added -= set->labelsAdded();
  try {
    if (replace)
      identifier->loadFrom(table);
    else
      identifier->updateFrom(table);
  } catch (...) {
    // Labels a failed write added stay in the engine, which also adds them
    // to the sets a set is a subset of: the cache no longer tells them all.
    for (auto& set : identifier->domain) added += set->labelsAdded();
    if (added != 0) dropSets();
    throw;
  }
  // The project is open, so the sets give their engine handles back.
  dropSets();
  return identifier->outcome;
}

// `what` names the text in the error when it can't be converted.
Rcpp::String utf8String(const std::wstring& text, const char* what = "A name") {
  return Rcpp::String(engineTextToUtf8(text, what), CE_UTF8);
}

Rcpp::CharacterVector utf8Strings(const std::vector<std::wstring>& texts,
                                  const char* what = "A name") {
  Rcpp::CharacterVector strings(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    strings[i] = utf8String(texts[i], what);
  return strings;
}

// Labels as R gives them: integers for a set of integers, else texts in
// whatever encoding R marks.
Tavik::SetLabelsOutcome addFrom(
    const std::shared_ptr<Tavik::SetIdentifier>& set, SEXP labels) {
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
      throw Tavik::TavikException(failure.what())
          .as(Tavik::TavikFault::Text)
          .at(static_cast<long>(i), 0);
    }
  }
  return Tavik::addLabels(set, texts);
}

}  // namespace

extern "C" SEXP tavik4r_GetData(SEXP identifierNameSEXP) {
  BEGIN_RCPP
  Rcpp::RNGScope rngScope;
  return getData(wstringArgument(identifierNameSEXP), Tavik::LabelForm::Text);
  END_RCPP
}

extern "C" SEXP tavik4r_SetData(SEXP dataFrame, SEXP identifierNameSEXP,
                                SEXP unknownElementModeSEXP) {
  BEGIN_RCPP
  Rcpp::RNGScope rngScope;
  // The last argument first, as in every entry point.
  int unknownElementMode = intArgument(unknownElementModeSEXP);
  writeData(dataFrame, wstringArgument(identifierNameSEXP), unknownElementMode,
            true, Tavik::WriteOptions());
  return R_NilValue;
  END_RCPP
}

extern "C" SEXP tavik4r_Describe(SEXP identifierNameSEXP) {
  BEGIN_RCPP
  return returningFaults(identifierNameSEXP, [&](const std::wstring& name) -> SEXP {
    const Tavik::IdentifierDescription d =
        Tavik::describeIdentifier(dataSpace(), name);
    Rcpp::LogicalVector integerSets(d.integerSets.begin(), d.integerSets.end());
    return Rcpp::List::create(
        Rcpp::Named("name") = utf8String(d.name),
        Rcpp::Named("full_name") = utf8String(d.fullName),
        Rcpp::Named("type") = d.type,
        Rcpp::Named("kind") = std::string(Tavik::kindName(d.type)),
        Rcpp::Named("storage") =
            std::string(Tavik::valueStorageName(d.type, d.storage)),
        Rcpp::Named("dimension") = d.dimension,
        Rcpp::Named("declared") = utf8Strings(d.declared),
        Rcpp::Named("sets") = utf8Strings(d.sets),
        Rcpp::Named("integer_sets") = integerSets,
        Rcpp::Named("roots") = utf8Strings(d.roots),
        Rcpp::Named("range") = utf8String(d.range),
        Rcpp::Named("integer_range") = d.integerRange,
        Rcpp::Named("count") = static_cast<double>(d.count));
  });
  END_RCPP
}

// A set's labels in ordinal order, or integers for a set under Integers.
extern "C" SEXP tavik4r_ReadSet(SEXP setNameSEXP) {
  BEGIN_RCPP
  return returningFaults(setNameSEXP, [&](const std::wstring& name) -> SEXP {
    std::shared_ptr<Tavik::SetIdentifier> set = dataSpace().setNamed(name);
    const std::vector<int>& elements = set->ordinalElements();
    if (set->elementType == Tavik::SetIdentifier::Integer) {
      Rcpp::IntegerVector values(elements.size());
      for (std::size_t i = 0; i < elements.size(); ++i)
        values[i] = static_cast<int>(static_cast<unsigned int>(elements[i]) -
                                     TAVIK_INTEGER_ELEMENT_OFFSET);
      return values;
    }
    Rcpp::CharacterVector labels(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
      labels[i] = utf8String(set->labelOf(elements[i]));
    return labels;
  });
  END_RCPP
}

// options: list(last = TRUE when a repeated tuple takes its last row's
// value, remove = NULL or a logical per row, TRUE where the row removes its
// tuple). Returns what the write did: counts (NA where the engine can't
// tell) and the labels it added.
extern "C" SEXP tavik4r_WriteData(SEXP dataFrame, SEXP identifierNameSEXP,
                                  SEXP unknownElementModeSEXP,
                                  SEXP replaceSEXP, SEXP optionsSEXP) {
  BEGIN_RCPP
  const bool replace = intArgument(replaceSEXP) != 0;
  int unknownElementMode = intArgument(unknownElementModeSEXP);
  Tavik::WriteOptions options;
  Rcpp::List given(optionsSEXP);
  options.lastOfDuplicates = Rcpp::as<bool>(given["last"]);
  SEXP remove = given["remove"];
  if (TYPEOF(remove) == LGLSXP) options.remove = LOGICAL(remove);
  return returningFaults(identifierNameSEXP, [&](const std::wstring& name) -> SEXP {
    R::ProgressBar progress("Writing " + engineTextToUtf8(name, "A name"));
    const Tavik::WriteOutcome outcome = writeData(
        dataFrame, name, unknownElementMode, replace, options);
    std::vector<std::wstring> sets, labels;
    for (const auto& entry : outcome.added) {
      sets.push_back(entry.first);
      labels.push_back(entry.second);
    }
    auto count = [](long n) {
      return n < 0 ? NA_INTEGER : static_cast<int>(n);
    };
    Rcpp::List report = Rcpp::List::create(
        Rcpp::Named("rows") = count(outcome.rows),
        Rcpp::Named("before") = count(outcome.before),
        Rcpp::Named("after") = count(outcome.after),
        Rcpp::Named("removed") = count(outcome.removed),
        Rcpp::Named("added_sets") = utf8Strings(sets),
        Rcpp::Named("added_labels") = utf8Strings(labels));
    progress.finish();
    return report;
  });
  END_RCPP
}

// Label sets read as factors when asked.
extern "C" SEXP tavik4r_ReadData(SEXP identifierNameSEXP, SEXP asFactorsSEXP) {
  BEGIN_RCPP
  const Tavik::LabelForm labels = Rcpp::as<bool>(asFactorsSEXP)
                                      ? Tavik::LabelForm::SetCodes
                                      : Tavik::LabelForm::Text;
  return returningFaults(identifierNameSEXP, [&](const std::wstring& name) -> SEXP {
    R::ProgressBar progress("Reading " + engineTextToUtf8(name, "A name"));
    Rcpp::RObject data = getData(name, labels);
    progress.finish();
    return data;
  });
  END_RCPP
}

extern "C" SEXP tavik4r_AddLabels(SEXP setNameSEXP, SEXP labels) {
  BEGIN_RCPP
  return returningFaults(setNameSEXP, [&](const std::wstring& name) -> SEXP {
    std::shared_ptr<Tavik::SetIdentifier> set = dataSpace().setNamed(name);
    Tavik::SetLabelsOutcome outcome;
    try {
      outcome = addFrom(set, labels);
    } catch (const Tavik::TavikException& refused) {
      // Labels added before a refusal are in the engine's sets (and their
      // supersets).
      if (!refused.fault().added.empty()) dropSets();
      throw;
    }
    if (!outcome.added.empty()) dropSets();
    return Rcpp::List::create(
        Rcpp::Named("before") = static_cast<int>(outcome.before),
        Rcpp::Named("after") = static_cast<int>(outcome.after),
        Rcpp::Named("not_given") = static_cast<int>(outcome.notGiven),
        Rcpp::Named("added") = utf8Strings(outcome.added, "A label"));
  });
  END_RCPP
}

// The smallest and largest code of a factor's (or integer vector's) codes and whether
// any is NA, in one pass over them in place (min(), max() and anyNA()
// each take a pass of their own). NA bounds when every code is NA.
extern "C" SEXP tavik4r_CodeSpan(SEXP codes) {
  const int* code = INTEGER(codes);
  const R_xlen_t n = XLENGTH(codes);
  // NA is INT_MIN: it never raises high, and counts as INT_MAX for low.
  // Four lanes, as one would wait on each step of the last.
  int lows[4] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
  int highs[4] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
  int nas[4] = {0, 0, 0, 0};
  auto take = [&](int lane, int c) {
    nas[lane] |= c == INT_MIN;
    lows[lane] = std::min(lows[lane], c == INT_MIN ? INT_MAX : c);
    highs[lane] = std::max(highs[lane], c);
  };
  R_xlen_t i = 0;
  for (; i + 4 <= n; i += 4) {
    take(0, code[i]);
    take(1, code[i + 1]);
    take(2, code[i + 2]);
    take(3, code[i + 3]);
  }
  for (; i < n; ++i) take(0, code[i]);
  const int low =
      std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
  const int high =
      std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
  const int na = nas[0] | nas[1] | nas[2] | nas[3];
  SEXP span = Rf_allocVector(INTSXP, 3);
  INTEGER(span)[0] = low <= high ? low : NA_INTEGER;
  INTEGER(span)[1] = low <= high ? high : NA_INTEGER;
  INTEGER(span)[2] = na;
  return span;
}
