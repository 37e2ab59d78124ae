// The R side of a scalar transfer: the single value read (through a
// collector) or the one to write (through a write table over the source).
#ifndef TAVIK4R_RBRIDGE_VALUE_H
#define TAVIK4R_RBRIDGE_VALUE_H

#include <Rcpp.h>

#include <memory>

#include "model/IValue.h"
#include "rbridge/ColumnCollector.h"
#include "rbridge/WriteTable.h"

namespace R {

class Value : public Tavik::IValue {
 public:
  // source is kept alive by the caller for the holder's lifetime.
  explicit Value(SEXP source = nullptr) : source(source) {}

  void setupValueType(const Tavik::ValueType& type) override;
  void addValue(const Tavik::CellBatch& cell) override;
  void getValue(Tavik::Value& value) override;
  SEXP createSExpr();

  SEXP source;

 private:
  void requireType() const;

  Tavik::ValueType type = Tavik::ValueType::String;
  bool typeSet = false;
  // The value read, once there is one.
  std::unique_ptr<ColumnCollector> read;

  // The value handed out by getValue points into this frame, or into the
  // table that reads it.
  Rcpp::DataFrame frame;
  std::unique_ptr<WriteTable> table;
};

}  // namespace R

#endif
