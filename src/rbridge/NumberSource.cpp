/*
 * Reads a logical, integer, double, complex or raw column as the engine's integers or doubles,
 * with NumberKind picking the R type, the batch form and the batch field for each Cell. The
 * constructor coerces the column once and keeps the result in readable, so values stays valid.
 * fetch then hands the engine a pointer to every row from first to the column's end, whatever row
 * count was asked for.
 */
#include "rbridge/NumberSource.h"

#include "rbridge/RGuard.h"

namespace R {

namespace {

template <typename Cell>
struct NumberKind;

template <>
struct NumberKind<int> {
  static const int rtype = INTSXP;
  static const Tavik::CellForm form = Tavik::CellForm::Integers;
  static const int* cells(SEXP x) { return INTEGER(x); }
  static void point(Tavik::WriteBatch& batch, const int* at) {
    batch.integers = at;
  }
};

template <>
struct NumberKind<double> {
  static const int rtype = REALSXP;
  static const Tavik::CellForm form = Tavik::CellForm::Doubles;
  static const double* cells(SEXP x) { return REAL(x); }
  static void point(Tavik::WriteBatch& batch, const double* at) {
    batch.doubles = at;
  }
};

}  // namespace

template <typename Cell>
NumberSource<Cell>::NumberSource(SEXP column) {
  typedef NumberKind<Cell> Kind;
  const int type = TYPEOF(column);
  if (type != LGLSXP && type != INTSXP && type != REALSXP && type != CPLXSXP &&
      type != RAWSXP)
    throw Rcpp::not_compatible("not compatible with requested type");
  // R's coercion may warn (and a warning may be an error), and a compact
  // vector makes its cells on first access: both may raise.
  const Cell* at = nullptr;
  SEXP coerced = guardR([&] {
    SEXP made = PROTECT(
        type == Kind::rtype ? column : Rf_coerceVector(column, Kind::rtype));
    at = Kind::cells(made);
    UNPROTECT(1);
    return made;
  });
  readable = coerced;
  values = at;
  cells = Rf_xlength(readable);
}

template <typename Cell>
void NumberSource<Cell>::fetch(Tavik::CellForm form, int first, int,
                               Tavik::WriteBatch& batch) {
  if (form != NumberKind<Cell>::form) refuseForm(form);
  batch = Tavik::WriteBatch();
  batch.first = first;
  // The count runs from first to the end of the column; for example, 1000 cells with first 200
  // give 800 rows.
  batch.rows = static_cast<int>(cells - first);
  NumberKind<Cell>::point(batch, values + first);
}

template <typename Cell>
const wchar_t* NumberSource<Cell>::keyText(int) {
  // A number column has no keys, so asking for a key's text is refused as the Keys form.
  refuseForm(Tavik::CellForm::Keys);
}

template class NumberSource<int>;
template class NumberSource<double>;

}  // namespace R
