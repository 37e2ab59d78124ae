/*
 * Carries one scalar each way: a read passes the engine's batch into a collector made for the set
 * type, and a write views the source as a data frame and reads its first cell through a write
 * table. setupValueType must come before addValue or getValue, which otherwise throw.
 */
#include "rbridge/Value.h"

#include <stdexcept>

#include "engine/TavikException.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

void Value::setupValueType(const Tavik::ValueType& valueType) {
  type = valueType;
  typeSet = true;
}

void Value::requireType() const {
  if (!typeSet) throw std::logic_error("The value's type is not set up");
}

void Value::addValue(const Tavik::CellBatch& cell) {
  requireType();
  // Each call replaces the earlier collector, so only the last batch is kept.
  read = ColumnCollector::make(type, "Value");
  read->append(cell);
}

void Value::getValue(Tavik::Value& value) {
  if (source == nullptr)
    throw Tavik::TavikException(
        "Dataframe not set when trying to write Scalar");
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
  requireType();
  // The value getCell gives points into this table or frame, so both are kept as members until the
  // next call.
  table.reset(new WriteTable(frame));
  table->setupColumns({L"Value"}, {type});
  table->getCell(0, 0, value);
}

// "" when no value was read.
SEXP Value::createSExpr() {
  if (!read) return guardR([] { return Rf_mkString(""); });
  return read->finish();
}

}  // namespace R
