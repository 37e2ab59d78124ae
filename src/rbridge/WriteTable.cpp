#include "rbridge/WriteTable.h"

#include <climits>
#include <string>

#include "engine/TavikException.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

void WriteTable::setupColumns(const std::vector<std::wstring>& names,
                              const std::vector<Tavik::ValueType>& kinds) {
  types = kinds;
  sources.clear();
  sources.resize(types.size());
}

CellSource& WriteTable::source(int column) {
  std::unique_ptr<CellSource>& made =
      sources.at(static_cast<std::size_t>(column));
  if (!made)
    made = makeSource(frame, column, types[static_cast<std::size_t>(column)]);
  return *made;
}

void WriteTable::fetch(int column, Tavik::CellForm form, int first, int rows,
                       Tavik::WriteBatch& batch) {
  CellSource& cells = source(column);
  if (first < 0 || rows < 1 || first >= cells.length())
    throw Tavik::TavikException("Data frame column " +
                                std::to_string(column + 1) +
                                " has fewer rows than the first column");
  if (rows > cells.length() - first)
    rows = static_cast<int>(cells.length() - first);
  cells.fetch(form, first, rows, batch);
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
