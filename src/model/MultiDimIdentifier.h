// An engine identifier over zero or more sets, and its data's transfers.
#ifndef TAVIK4R_MODEL_MULTIDIMIDENTIFIER_H
#define TAVIK4R_MODEL_MULTIDIMIDENTIFIER_H

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TavikContract.h"
#include "model/CellBatch.h"
#include "model/PendingElements.h"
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

// How a read hands over labels: as texts, or as codes for factors.
enum class LabelForm { Text, SetCodes };

// Converts one column's cells to and from element numbers and records.
class IValueConvertor {
 public:
  virtual ~IValueConvertor() {}
  // Only set columns convert indices: plain values never run over a set.
  virtual void assignTavikIndex(const Value& cell, std::vector<int>& tuple) {
    throw std::runtime_error("3should not reach");
  }
  virtual void assignTavikValue(const Value& cell, tagTavikValueW& record) = 0;
  // The same without adding to a set: false when the label is missing and
  // was noted in pending, to be converted again once the set has it.
  virtual bool checkTavikIndex(const Value& cell, PendingElements& pending,
                               int& element) {
    throw std::runtime_error("3should not reach");
  }
  virtual bool checkTavikValue(const Value& cell, PendingElements& pending,
                               tagTavikValueW& record) = 0;
  // Starts a transfer: per-transfer caches are dropped.
  virtual void beginTransfer() {}
  // The text cells stay put for the transfer, one address per text.
  virtual bool hasStableText() const { return false; }

  // The cells of rows elements (stride apart) or value records.
  virtual void readElements(const int* elements, std::size_t stride,
                            std::size_t rows, CellBatch& cells) {
    throw std::runtime_error("1should not reach");
  }
  virtual void readValues(const tagTavikValueW* records, std::size_t rows,
                          CellBatch& cells) = 0;
  // Starts a read; a convertor that then hands over codes gives their
  // levels (labels that stay put for the read), the others null.
  virtual void beginRead(LabelForm form) {}
  virtual const std::vector<const wchar_t*>* levels() const { return nullptr; }
};

// A column of an identifier's table.
struct ColumnBase {
  ValueType getType() const { return type; }
  std::shared_ptr<IValueConvertor> getConvertor() const { return convertor; }

  std::wstring name;
  ValueType type;
  std::shared_ptr<IValueConvertor> convertor;
};

class MultiDimIdentifier : public BaseIdentifier {
 public:
  enum StorageType : int { String = 0, Integer = 1, Double = 2, Element = 3 };

  MultiDimIdentifier(std::wstring name, std::shared_ptr<ITavik> api, int handle,
                     std::vector<std::shared_ptr<SetIdentifier>> domain,
                     StorageType storageType,
                     std::shared_ptr<SetIdentifier> rangeSet);

  // With LabelForm::SetCodes, labels come as codes in their set's order.
  void setupTableColumns(IDataTable* table, LabelForm form = LabelForm::Text);
  void storeTo(IReadTable& table, LabelForm form = LabelForm::Text);
  void loadFrom(R::IWriteTable& table);
  // Assigns the table's rows, leaving the other tuples; a zero (or "", or
  // no element) removes its tuple. All or nothing, as loadFrom.
  void updateFrom(R::IWriteTable& table);
  void storeScalarTo(IValue& value);
  void loadScalarFrom(IValue& value);

  std::vector<std::shared_ptr<SetIdentifier>> domain;
  StorageType storageType;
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
