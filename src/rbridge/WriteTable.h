// Supplies the rows of an R data frame, column by column in position order,
// each column read by the source its R type calls for.
#ifndef TAVIK4R_RBRIDGE_WRITETABLE_H
#define TAVIK4R_RBRIDGE_WRITETABLE_H

#include <Rcpp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "model/IWriteTable.h"
#include "rbridge/CellSource.h"
#include "rbridge/RConversions.h"

namespace R {

class WriteTable : public IWriteTable {
 public:
  // frame must outlive the table.
  explicit WriteTable(Rcpp::DataFrame& frame) : frame(frame) {}

  // Keeps the columns' kinds; a column's source is made when it is first
  // read, so a frame of the wrong width or length is reported as such.
  void setupColumns(const std::vector<std::wstring>& names,
                    const std::vector<Tavik::ValueType>& kinds) override {
    types = kinds;
    sources.clear();
    sources.resize(types.size());
  }

  int columnSize() const override {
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
                std::to_string(rows) + " rows, column " +
                std::to_string(k + 1) + " has " + std::to_string(other),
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

  int size() override { return static_cast<int>(Rf_xlength(frame)); }

  void fetch(int column, Tavik::CellForm form, int first, int rows,
             Tavik::WriteBatch& batch) override {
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

  const wchar_t* keyText(int column, int key) override {
    return source(column).keyText(key);
  }

  void getCell(int column, int row, Tavik::Value& value) override {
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

 private:
  CellSource& source(int column) {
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

  Rcpp::DataFrame& frame;
  std::vector<Tavik::ValueType> types;
  std::vector<std::unique_ptr<CellSource>> sources;
  // The batch getCell's cell points into.
  Tavik::WriteBatch cell;
};

}  // namespace R

#endif
