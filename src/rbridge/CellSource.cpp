/*
 * Picks the reader of one data-frame column by its engine value type. Doubles and integers go to
 * number sources. Text goes to a string source for a character vector, a factor source for a plain
 * factor, or a string source over as.character's result for other atomic vectors.
 */
#include "rbridge/CellSource.h"

#include <stdexcept>

#include "rbridge/FactorSource.h"
#include "rbridge/NumberSource.h"
#include "rbridge/RConversions.h"
#include "rbridge/StringSource.h"

namespace R {

std::unique_ptr<CellSource> makeSource(const Rcpp::DataFrame& frame, int index,
                                       Tavik::ValueType type) {
  SEXP column = columnAt(frame, index);
  // Only String falls through to the text choices below; the numeric types return at once.
  switch (type) {
    case Tavik::ValueType::Double:
      return std::unique_ptr<CellSource>(new NumberSource<double>(column));
    case Tavik::ValueType::Integer:
      return std::unique_ptr<CellSource>(new NumberSource<int>(column));
    case Tavik::ValueType::String:
      break;
    default:
      throw std::runtime_error("setupColumns: unexpected type");
  }
  const int rtype = TYPEOF(column);
  if (rtype == STRSXP)
    return std::unique_ptr<CellSource>(new StringSource(frame, index, column));
  // Levels are converted when a row first uses them; rows only pick a
  // level by its code.
  if (FactorSource::isPlain(column))
    return std::unique_ptr<CellSource>(new FactorSource(frame, index, column));
  // Other types, such as lists, fail here before any coercion is tried.
  if (rtype != LGLSXP && rtype != INTSXP && rtype != REALSXP &&
      rtype != CPLXSXP && rtype != RAWSXP)
    throw Rcpp::not_compatible("not compatible with STRSXP");
  Rcpp::RObject strings = callInGlobalEnv("as.character", column);
  // as.character's result is checked again, so a non-character result never reaches a string
  // source.
  if (TYPEOF(strings) != STRSXP)
    throw Rcpp::not_compatible("not compatible with STRSXP");
  return std::unique_ptr<CellSource>(new StringSource(frame, index, strings));
}

// Always throws, naming the form by its enum number, for example 3 for Texts.
void refuseForm(Tavik::CellForm form) {
  throw std::logic_error(
      "A write asked a column for cells of a form it has not: " +
      std::to_string(static_cast<int>(form)));
}

}  // namespace R
