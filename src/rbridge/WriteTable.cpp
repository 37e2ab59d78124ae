#include "rbridge/WriteTable.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/TavikException.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

namespace {

// A numeric, logical, complex or raw column read as the engine's doubles
// or integers: coerced once, then every row as it is.
class NumberSource : public CellSource {
 public:
  // Fails as not compatible unless column is of a type R coerces.
  NumberSource(SEXP column, bool integers) : integers(integers) {
    const int type = TYPEOF(column);
    if (type != LGLSXP && type != INTSXP && type != REALSXP &&
        type != CPLXSXP && type != RAWSXP)
      throw Rcpp::not_compatible("not compatible with requested type");
    const int wanted = integers ? INTSXP : REALSXP;
    // R's coercion may warn (and a warning may be an error), and a compact
    // vector makes its cells on first access: both may raise.
    readable = guardR([&] {
      SEXP made =
          PROTECT(type == wanted ? column : Rf_coerceVector(column, wanted));
      if (integers)
        ints = INTEGER(made);
      else
        doubles = REAL(made);
      UNPROTECT(1);
      return made;
    });
    cells = Rf_xlength(readable);
  }

  // Numbers are held for the whole transfer: every row from the first.
  void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) override {
    if (form !=
        (integers ? Tavik::CellForm::Integers : Tavik::CellForm::Doubles))
      refuseForm(form);
    batch.rows = static_cast<int>(cells - batch.first);
    if (integers)
      batch.integers = ints + batch.first;
    else
      batch.doubles = doubles + batch.first;
  }

 private:
  bool integers;
  // The column as the engine's numbers, kept for the transfer.
  Rcpp::RObject readable;
  const int* ints = nullptr;
  const double* doubles = nullptr;
};

}  // namespace

void WriteTable::setupColumns(const std::vector<std::wstring>& names,
                              const std::vector<Tavik::ValueType>& kinds) {
  types = kinds;
  sources.clear();
  sources.resize(types.size());
}

CellSource& WriteTable::source(int column) {
  std::unique_ptr<CellSource>& made =
      sources.at(static_cast<std::size_t>(column));
  if (made) return *made;
  // Numbers as the engine's numbers, anything else as text.
  SEXP cells = columnAt(frame, column);
  switch (types[static_cast<std::size_t>(column)]) {
    case Tavik::ValueType::Double:
      made.reset(new NumberSource(cells, false));
      break;
    case Tavik::ValueType::Integer:
      made.reset(new NumberSource(cells, true));
      break;
    case Tavik::ValueType::String:
      made = makeTextSource(frame, column, cells);
      break;
    default:
      throw std::runtime_error("setupColumns: unexpected type");
  }
  return *made;
}

void WriteTable::fetch(int column, Tavik::CellForm form, int first, int rows,
                       Tavik::WriteBatch& batch) {
  CellSource& cells = source(column);
  if (first < 0 || rows < 1 || first >= cells.length())
    throw Tavik::TavikException("Data frame column " +
                                std::to_string(column + 1) +
                                " has fewer rows than the first column");
  batch = Tavik::WriteBatch();
  batch.first = first;
  batch.rows =
      static_cast<int>(std::min<R_xlen_t>(rows, cells.length() - first));
  cells.fetch(form, batch);
}

const wchar_t* WriteTable::keyText(int column, int key) {
  return source(column).keyText(key);
}

void WriteTable::getCell(int column, int row, Tavik::Value& value) {
  switch (types.at(static_cast<std::size_t>(column))) {
    case Tavik::ValueType::Double:
      fetch(column, Tavik::CellForm::Doubles, row, 1, cell);
      value.dbl = cell.doubles;
      return;
    case Tavik::ValueType::Integer:
      fetch(column, Tavik::CellForm::Integers, row, 1, cell);
      value.integer = cell.integers;
      return;
    default:
      fetch(column, Tavik::CellForm::Texts, row, 1, cell);
      value.str = cell.texts[0];
  }
}

int WriteTable::columnSize() const {
  if (types.empty()) return -1;
  const R_xlen_t rows = rowsOf(columnAt(frame, 0));
  // A frame put together by hand may have columns of other lengths; rows
  // beyond the first column's would be dropped without a word.
  const int width = static_cast<int>(Rf_xlength(frame));
  for (int k = 1; k < width; ++k) {
    const R_xlen_t other = rowsOf(columnAt(frame, k));
    if (other != rows) {
      Tavik::TavikFault fault =
          Tavik::TavikFault::shape("lengths", rows, other);
      fault.column = k;
      throw Tavik::TavikException(
          "The data frame's columns differ in length: column 1 has " +
              std::to_string(rows) + " rows, column " + std::to_string(k + 1) +
              " has " + std::to_string(other),
          fault);
    }
  }
  if (rows > INT_MAX)
    throw Tavik::TavikException(
        "The data frame has more rows than can be "
        "written at once",
        Tavik::TavikFault::shape("too_many_rows", INT_MAX, rows));
  return static_cast<int>(rows);
}

int WriteTable::size() { return static_cast<int>(Rf_xlength(frame)); }

}  // namespace R
