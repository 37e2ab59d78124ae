// Converts the cells of one table column to and from the engine's element
// numbers and value records.
#ifndef TAVIK4R_MODEL_IVALUECONVERTOR_H
#define TAVIK4R_MODEL_IVALUECONVERTOR_H

#include <cstddef>
#include <vector>

#include "engine/TavikContract.h"
#include "model/CellBatch.h"
#include "model/LabelForm.h"
#include "model/PendingElements.h"
#include "model/ValueType.h"

namespace Tavik {

class IValueConvertor {
 public:
  virtual ~IValueConvertor() {}
  virtual void assignTavikIndex(const Value& cell, std::vector<int>& tuple) = 0;
  virtual void assignTavikValue(const Value& cell, tagTavikValueW& record) = 0;
  // The same without adding anything to a set: false when the label is
  // missing and was noted in pending, to be converted again once the set
  // has gained it.
  virtual bool checkTavikIndex(const Value& cell, PendingElements& pending,
                               int& element) = 0;
  virtual bool checkTavikValue(const Value& cell, PendingElements& pending,
                               tagTavikValueW& record) = 0;
  // Starts a transfer: per-transfer caches are dropped.
  virtual void beginTransfer() {}
  // The text cells stay put for the transfer, one address per distinct
  // text.
  virtual bool hasStableText() const { return false; }

  // The cells of rows elements (stride apart) or value records.
  virtual void readElements(const int* elements, std::size_t stride,
                            std::size_t rows, CellBatch& cells) = 0;
  virtual void readValues(const tagTavikValueW* records, std::size_t rows,
                          CellBatch& cells) = 0;
  // Starts a read. A convertor that then hands over codes says into which
  // levels (labels that stay put for the read); the others give null.
  virtual void beginRead(LabelForm form) {}
  virtual const std::vector<const wchar_t*>* levels() const { return nullptr; }
};

}  // namespace Tavik

#endif
