// Holder of the single value of a scalar identifier.
#ifndef TAVIK4R_MODEL_IVALUE_H
#define TAVIK4R_MODEL_IVALUE_H

#include "model/CellBatch.h"
#include "model/ValueType.h"

namespace Tavik {

class IValue {
 public:
  virtual ~IValue() {}
  virtual void setupValueType(const ValueType& type) = 0;
  // The value read: a batch of one cell.
  virtual void addValue(const CellBatch& cell) = 0;
  virtual void getValue(Value& value) = 0;
};

}  // namespace Tavik

#endif
