// Moves plain values (double, int, text) between value records and cells
// without copying them.
#ifndef TAVIK4R_MODEL_STANDARDCONVERTOR_H
#define TAVIK4R_MODEL_STANDARDCONVERTOR_H

#include <stdexcept>
#include <vector>

#include "model/IValueConvertor.h"
#include "model/ValueType.h"

namespace Tavik {

class StandardConvertor : public IValueConvertor {
 public:
  explicit StandardConvertor(ValueType type) : type(type) {}

  // Dimensions always run over sets, so plain values are never indices.
  void assignTavikIndex(const Value& cell, std::vector<int>& tuple) override {
    throw std::runtime_error("3should not reach");
  }
  void assignTavikValue(const Value& cell, tagTavikValueW& record) override;
  void readElements(const int*, std::size_t, std::size_t, CellBatch&) override {
    throw std::runtime_error("1should not reach");
  }
  void readValues(const tagTavikValueW* records, std::size_t rows,
                  CellBatch& cells) override;

 private:
  ValueType type;
};

}  // namespace Tavik

#endif
