/*
 * Reads one integer or double data-frame column cell by cell for a write. getValue and cellsOf
 * look the column up only when the frame object has changed, and they coerce it only when the
 * column object differs from the last one read. The coerced copy is kept in readable, so
 * readableCells stays valid. getValue points the Value at the cell rather than copying it.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/TavikException.h"
#include "rbridge/NumericColumn.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

template <typename V>
Column<V>::Column(const std::string& name, int index)
    : name(name), index(index) {}

template <typename V>
void Column<V>::prepare(SEXP column) {
  const int type = TYPEOF(column);
  if (type != Traits::rtype && type != LGLSXP && type != INTSXP &&
      type != REALSXP && type != CPLXSXP && type != RAWSXP)
    throw Rcpp::not_compatible("not compatible with requested type");
  // R's coercion may warn (and a warning may be an error), and a compact
  // vector makes its cells on first access: both may raise.
  const Cell* cells = nullptr;
  SEXP coerced = guardR([&] {
    SEXP made =
        PROTECT(type == Traits::rtype ? column
                                      : Rf_coerceVector(column, Traits::rtype));
    cells = Traits::cells(made);
    UNPROTECT(1);
    return made;
  });
  readable = coerced;
  source = column;
  readableCells = cells;
  readableLength = Rf_xlength(readable);
}

template <typename V>
void Column<V>::getValue(Rcpp::DataFrame& frame, int row, Tavik::Value& value) {
  SEXP frameObject = frame;
  if (frameObject != sourceFrame) {
    SEXP column = columnAt(frame, index);
    // The same column met in a new frame keeps its coerced copy.
    if (column != source) prepare(column);
    sourceFrame = frameObject;
  }
  // A row past the coerced column's end means this column is shorter than the first; for example,
  // index 2 is reported as column 3.
  if (row < 0 || row >= readableLength)
    throw Tavik::TavikException("Data frame column " +
                                std::to_string(index + 1) +
                                " has fewer rows than the first column");
  Traits::point(value, readableCells + row);
}

template <typename V>
const typename Column<V>::Cell* Column<V>::cellsOf(Rcpp::DataFrame& frame) {
  SEXP frameObject = frame;
  if (frameObject != sourceFrame) {
    SEXP column = columnAt(frame, index);
    if (column != source) prepare(column);
    sourceFrame = frameObject;
  }
  return readableCells;
}

template class Column<Rcpp::IntegerVector>;
template class Column<Rcpp::NumericVector>;

}  // namespace R
