// Supplies the rows of an R data frame, each column through a source per
// kind of R vector that gives its cells in the form the write asks for.
#ifndef TAVIK4R_RBRIDGE_WRITETABLE_H
#define TAVIK4R_RBRIDGE_WRITETABLE_H

#include <Rcpp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "model/IWriteTable.h"
#include "model/WriteBatch.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

// A form the source does not give: the write asked the wrong column.
[[noreturn]] inline void refuseForm(Tavik::CellForm form) {
  throw std::logic_error(
      "A write asked a column for cells of a form it has not: " +
      std::to_string(static_cast<int>(form)));
}

class CellSource {
 public:
  virtual ~CellSource() {}
  // Fills batch, which comes with the rows asked for; may give fewer rows.
  virtual void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) = 0;
  // The text of a key a Keys batch gave.
  virtual const wchar_t* keyText(int /*key*/) {
    refuseForm(Tavik::CellForm::Keys);
  }
  R_xlen_t length() const { return cells; }

 protected:
  R_xlen_t cells = 0;
};

// A numeric, logical, complex or raw column, coerced once to the engine's.
class NumberSource : public CellSource {
 public:
  // Fails as not compatible unless column is of a type R coerces.
  NumberSource(SEXP column, bool integers)
      : given(integers ? Tavik::CellForm::Integers : Tavik::CellForm::Doubles) {
    const int type = TYPEOF(column);
    if (type != LGLSXP && type != INTSXP && type != REALSXP &&
        type != CPLXSXP && type != RAWSXP)
      throw Rcpp::not_compatible("not compatible with requested type");
    const int wanted = integers ? INTSXP : REALSXP;
    // Coercion may warn (an error under warn = 2), ALTREP may allocate.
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
    if (form != given) refuseForm(form);
    batch.rows = static_cast<int>(cells - batch.first);
    if (given == Tavik::CellForm::Integers)
      batch.integers = ints + batch.first;
    else
      batch.doubles = doubles + batch.first;
  }

 private:
  const Tavik::CellForm given;
  Rcpp::RObject readable;
  const int* ints = nullptr;
  const double* doubles = nullptr;
};

// A plain factor by its codes, else as.character's strings.
std::unique_ptr<CellSource> makeTextSource(SEXP frame, int index, SEXP column);

class WriteTable : public IWriteTable {
 public:
  // frame must outlive the table.
  explicit WriteTable(Rcpp::DataFrame& frame) : frame(frame) {}

  // Sources are made when first read: a wrong width or length is reported.
  void setupColumns(const std::vector<std::wstring>& names,
                    const std::vector<Tavik::ValueType>& kinds) override {
    types = kinds;
    sources = std::vector<std::unique_ptr<CellSource>>(kinds.size());
  }

  int columnSize() const override {
    if (types.empty()) return -1;
    const R_xlen_t rows = rowsOf(columnAt(frame, 0));
    // A hand-made frame may have columns of other lengths.
    const int width = static_cast<int>(Rf_xlength(frame));
    for (int k = 1; k < width; ++k) {
      const R_xlen_t other = rowsOf(columnAt(frame, k));
      if (other != rows)
        throw Tavik::TavikException(
            "The data frame's columns differ in length: column 1 has " +
                std::to_string(rows) + " rows, column " +
                std::to_string(k + 1) + " has " + std::to_string(other),
            Tavik::TavikFault::shape("lengths", rows, other))
            .at(-1, k);
    }
    if (rows > INT_MAX)
      throw Tavik::TavikException(
          "The data frame has more rows than can be written at once",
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
    const Tavik::ValueType type = types.at(static_cast<std::size_t>(column));
    if (type == Tavik::ValueType::Double) {
      fetch(column, Tavik::CellForm::Doubles, row, 1, cell);
      value.dbl = cell.doubles;
    } else if (type == Tavik::ValueType::Integer) {
      fetch(column, Tavik::CellForm::Integers, row, 1, cell);
      value.integer = cell.integers;
    } else {
      fetch(column, Tavik::CellForm::Texts, row, 1, cell);
      value.str = cell.texts[0];
    }
  }

 private:
  CellSource& source(int column) {
    std::unique_ptr<CellSource>& made =
        sources.at(static_cast<std::size_t>(column));
    if (made) return *made;
    SEXP cells = columnAt(frame, column);
    const Tavik::ValueType type = types[static_cast<std::size_t>(column)];
    if (type == Tavik::ValueType::String)
      made = makeTextSource(frame, column, cells);
    else if (type == Tavik::ValueType::Double ||
             type == Tavik::ValueType::Integer)
      made.reset(new NumberSource(cells, type == Tavik::ValueType::Integer));
    else
      throw std::runtime_error("setupColumns: unexpected type");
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
