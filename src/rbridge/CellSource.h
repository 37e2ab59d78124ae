// A data-frame column read for a write into the engine: one class per R
// type, each turning its own cells into the form the write asks for (see
// Tavik::CellForm).
#ifndef TAVIK4R_RBRIDGE_CELLSOURCE_H
#define TAVIK4R_RBRIDGE_CELLSOURCE_H

#include <Rcpp.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "model/WriteBatch.h"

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
  // See R::IWriteTable::fetch: batch comes with the rows asked for, first
  // within the column, and the source may give fewer.
  virtual void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) = 0;
  // The text of a key a Keys batch gave.
  virtual const wchar_t* keyText(int /*key*/) {
    refuseForm(Tavik::CellForm::Keys);
  }
  R_xlen_t length() const { return cells; }

 protected:
  R_xlen_t cells = 0;
};

// The source of a column written as text: a plain factor by its codes,
// anything else by its strings (as.character's for a vector of another
// type). The frame must outlive the source.
std::unique_ptr<CellSource> makeTextSource(SEXP frame, int index, SEXP column);

}  // namespace R

#endif
