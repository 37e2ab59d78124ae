#include "model/MultiDimIdentifier.h"

#include <utility>

#include "model/IDataTable.h"
#include "model/SetConvertor.h"
#include "model/StandardConvertor.h"

namespace Tavik {

namespace {

// The column of a set's elements: labels, or integers for a set of
// integers; each column has a convertor of its own.
std::unique_ptr<ColumnBase> setColumn(
    const std::shared_ptr<SetIdentifier>& set) {
  if (set->elementType == SetIdentifier::Integer)
    return std::unique_ptr<ColumnBase>(new ColumnBase(
        set->name, ValueType::Integer,
        std::make_shared<SetConvertor<int>>(set)));
  return std::unique_ptr<ColumnBase>(new ColumnBase(
      set->name, ValueType::String,
      std::make_shared<SetConvertor<std::wstring>>(set)));
}

}  // namespace

MultiDimIdentifier::MultiDimIdentifier(
    std::wstring name, std::shared_ptr<ITavik> api, int handle,
    std::vector<std::shared_ptr<SetIdentifier>> domain,
    StorageType storageType, std::shared_ptr<SetIdentifier> rangeSet)
    : BaseIdentifier(std::move(name), std::move(api), handle),
      domain(std::move(domain)),
      storageType(storageType),
      rangeSet(std::move(rangeSet)) {
  for (const auto& set : this->domain) columns.push_back(setColumn(set));
  if (storageType == Element) {
    valueColumn = setColumn(this->rangeSet);
    return;
  }
  const ValueType type = storageType == Double    ? ValueType::Double
                         : storageType == Integer ? ValueType::Integer
                                                  : ValueType::String;
  valueColumn.reset(new ColumnBase(this->name, type,
                                   std::make_shared<StandardConvertor>(type)));
}

void MultiDimIdentifier::setupTableColumns(IDataTable* table, LabelForm form) {
  std::vector<std::wstring> names;
  std::vector<ValueType> types;
  for (std::size_t i = 0; i <= columns.size(); ++i) {
    const ColumnBase& column = i < columns.size() ? *columns[i] : *valueColumn;
    names.push_back(column.getName());
    const bool coded = form == LabelForm::SetCodes &&
                       column.getConvertor()->levels() != nullptr;
    types.push_back(coded ? ValueType::Integer : column.getType());
  }
  table->setupColumns(names, types);
}

}  // namespace Tavik
