// A data-frame column read for a write into the engine: one class per R
// type, each turning its own cells into the form the write asks for (see
// Tavik::CellForm).
#ifndef TAVIK4R_RBRIDGE_CELLSOURCE_H
#define TAVIK4R_RBRIDGE_CELLSOURCE_H

#include <Rcpp.h>

#include <memory>

#include "model/ValueType.h"
#include "model/WriteBatch.h"

namespace R {

class CellSource {
 public:
  virtual ~CellSource() {}
  // See R::IWriteTable::fetch; first is within the column.
  virtual void fetch(Tavik::CellForm form, int first, int rows,
                     Tavik::WriteBatch& batch) = 0;
  // The text of a key a Keys batch gave.
  virtual const wchar_t* keyText(int key) = 0;
  R_xlen_t length() const { return cells; }

 protected:
  R_xlen_t cells = 0;
};

// The source of column index of frame read as an engine column of type:
// numbers as the engine's numbers (coerced once), anything else as text.
// The frame must outlive the source.
std::unique_ptr<CellSource> makeSource(const Rcpp::DataFrame& frame, int index,
                                       Tavik::ValueType type);

// A form the source does not give: the write asked the wrong column.
[[noreturn]] void refuseForm(Tavik::CellForm form);

}  // namespace R

#endif
