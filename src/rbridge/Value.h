// The R side of a scalar transfer: the single value read (through a
// collector) or the one to write (through a write table over the source).
#ifndef TAVIK4R_RBRIDGE_VALUE_H
#define TAVIK4R_RBRIDGE_VALUE_H

#include <Rcpp.h>

#include <memory>

#include "engine/TavikException.h"
#include "model/IValue.h"
#include "rbridge/ColumnCollector.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"
#include "rbridge/WriteTable.h"

namespace R {

class Value : public Tavik::IValue {
 public:
  // source, the data to write, is kept alive by the caller.
  explicit Value(SEXP source = R_NilValue) : source(source) {}

  void setupValueType(const Tavik::ValueType& valueType) override {
    type = valueType;
  }

  void addValue(const Tavik::CellBatch& cell) override {
    read = ColumnCollector::make(type, "Value");
    read->append(cell);
  }

  void getValue(Tavik::Value& value) override {
    frame = asDataFrame(source);
    const R_xlen_t width = Rf_xlength(frame);
    // No column at all is as wrong as two.
    if (width != 1)
      throw Tavik::TavikException(
          "Writing to a scalar identifier requires 1 data frame "
          "dimension/column",
          Tavik::TavikFault::shape("scalar_width", 1, width));
    if (rowsOf(columnAt(frame, 0)) < 1)
      throw Tavik::TavikException(
          "Writing to a scalar identifier requires a value, but the data "
          "frame has no row",
          Tavik::TavikFault::shape("no_row", 1, 0));
    table.reset(new WriteTable(frame));
    table->setupColumns({L"Value"}, {type});
    table->getCell(0, 0, value);
  }

  // "" when no value was read.
  SEXP createSExpr() {
    if (!read) return guardR([] { return Rf_mkString(""); });
    return read->finish();
  }

 private:
  SEXP source;
  Tavik::ValueType type = Tavik::ValueType::String;
  std::unique_ptr<ColumnCollector> read;
  // The value handed out by getValue points into this frame, or into the
  // table that reads it.
  Rcpp::DataFrame frame;
  std::unique_ptr<WriteTable> table;
};

}  // namespace R

#endif
