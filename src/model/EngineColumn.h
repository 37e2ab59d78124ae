// An engine-side column: its name, cell kind and convertor; T is the C++
// type its cells hold.
#ifndef TAVIK4R_MODEL_ENGINECOLUMN_H
#define TAVIK4R_MODEL_ENGINECOLUMN_H

#include <memory>
#include <string>
#include <utility>

#include "model/ColumnBase.h"

namespace Tavik {

template <typename T>
class Column : public ColumnBase {
 public:
  Column(std::wstring name, ValueType type,
         std::shared_ptr<IValueConvertor> convertor)
      : name(std::move(name)), type(type), convertor(std::move(convertor)) {}

  std::wstring getName() const override { return name; }
  ValueType getType() const override { return type; }
  std::shared_ptr<IValueConvertor> getConvertor() const override {
    return convertor;
  }

  std::wstring name;
  ValueType type;
  std::shared_ptr<IValueConvertor> convertor;
};

}  // namespace Tavik

#endif
