// An engine-side column of an identifier's table: name, cell kind and the
// convertor of its cells.
#ifndef TAVIK4R_MODEL_COLUMNBASE_H
#define TAVIK4R_MODEL_COLUMNBASE_H

#include <memory>
#include <string>
#include <utility>

#include "model/IValueConvertor.h"
#include "model/ValueType.h"

namespace Tavik {

class ColumnBase {
 public:
  ColumnBase(std::wstring name, ValueType type,
             std::shared_ptr<IValueConvertor> convertor)
      : name(std::move(name)), type(type), convertor(std::move(convertor)) {}

  std::wstring getName() const { return name; }
  ValueType getType() const { return type; }
  std::shared_ptr<IValueConvertor> getConvertor() const { return convertor; }

 private:
  std::wstring name;
  ValueType type;
  std::shared_ptr<IValueConvertor> convertor;
};

}  // namespace Tavik

#endif
