// An engine identifier with values over zero or more sets, and the moves of
// its data to and from tables and scalar holders.
#ifndef TAVIK4R_MODEL_MULTIDIMIDENTIFIER_H
#define TAVIK4R_MODEL_MULTIDIMIDENTIFIER_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/IValueConvertor.h"
#include "model/SetIdentifier.h"
#include "model/ValueType.h"
#include "model/WriteOutcome.h"

namespace R {
class IWriteTable;
}

namespace Tavik {

class IDataTable;
class IReadTable;
class IValue;
class IdentifierSnapshot;
class TupleIndex;

// A column of an identifier's table: name, cell kind and the convertor of
// its cells.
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

class MultiDimIdentifier : public BaseIdentifier {
 public:
  enum StorageType : int { String = 0, Integer = 1, Double = 2, Element = 3 };

  MultiDimIdentifier(std::wstring name, std::shared_ptr<ITavik> api,
                     int handle,
                     std::vector<std::shared_ptr<SetIdentifier>> domain,
                     StorageType storageType,
                     std::shared_ptr<SetIdentifier> rangeSet);

  // With LabelForm::SetCodes, the columns of label sets are integer
  // columns of codes.
  void setupTableColumns(IDataTable* table, LabelForm form = LabelForm::Text);
  // With LabelForm::SetCodes, label-set dimensions and element values come
  // as codes in their set's order (see SetCodes) rather than as labels.
  void storeTo(IReadTable& table, LabelForm form = LabelForm::Text);
  void loadFrom(R::IWriteTable& table);
  // Assigns the table's rows and leaves the other tuples as they are; a
  // zero (or "", or no element) removes its tuple. All or nothing, as
  // loadFrom.
  void updateFrom(R::IWriteTable& table);
  void storeScalarTo(IValue& value);
  void loadScalarFrom(IValue& value);

  std::vector<std::shared_ptr<SetIdentifier>> domain;
  StorageType storageType;
  std::shared_ptr<SetIdentifier> rangeSet;
  std::vector<std::unique_ptr<ColumnBase>> columns;
  std::unique_ptr<ColumnBase> valueColumn;
  // Set before a write; the write leaves what it did in outcome.
  WriteOptions writeOptions;
  WriteOutcome outcome;

 private:
  void writeRows(R::IWriteTable& table, bool replace);
  void countOutcome(bool replace, const TupleIndex& index,
                    const std::vector<char>& superseded,
                    const std::vector<char>& state,
                    IdentifierSnapshot& snapshot, long cardBefore,
                    const int* tuples);
};

}  // namespace Tavik

#endif
