// Moves plain values (double, int, text) between value records and cells
// without copying them.
#ifndef TAVIK4R_MODEL_STANDARDCONVERTOR_H
#define TAVIK4R_MODEL_STANDARDCONVERTOR_H

#include <stdexcept>
#include <string>
#include <vector>

#include "model/IValueConvertor.h"

namespace Tavik {

template <typename T>
class StandardConvertor : public IValueConvertor {
 public:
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
};

template <>
void StandardConvertor<double>::readValues(const tagTavikValueW* records,
                                           std::size_t rows, CellBatch& cells);
template <>
void StandardConvertor<int>::readValues(const tagTavikValueW* records,
                                        std::size_t rows, CellBatch& cells);
template <>
void StandardConvertor<std::wstring>::readValues(
    const tagTavikValueW* records, std::size_t rows, CellBatch& cells);
template <>
void StandardConvertor<double>::assignTavikValue(const Value& cell,
                                                 tagTavikValueW& record);
template <>
void StandardConvertor<int>::assignTavikValue(const Value& cell,
                                              tagTavikValueW& record);
template <>
void StandardConvertor<std::wstring>::assignTavikValue(const Value& cell,
                                                       tagTavikValueW& record);

}  // namespace Tavik

#endif
