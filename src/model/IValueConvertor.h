// Converts single values between the engine (element numbers, value
// records) and table cells.
#ifndef TAVIK4R_MODEL_IVALUECONVERTOR_H
#define TAVIK4R_MODEL_IVALUECONVERTOR_H

#include <cstddef>
#include <vector>

#include "engine/TavikContract.h"
#include "model/CellBatch.h"
#include "model/LabelForm.h"
#include "model/PendingElements.h"
#include "model/Value.h"

namespace Tavik {

class IValueConvertor {
 public:
  virtual ~IValueConvertor() {}
  virtual void assignTavikIndex(const Value& cell, std::vector<int>& tuple) = 0;
  virtual void assignTavikValue(const Value& cell, tagTavikValueW& record) = 0;

  // Starts a transfer: per-transfer caches are dropped.
  virtual void beginTransfer() {}
  // The text cells made by assignIndex/assignValue stay put for the
  // transfer, one address per distinct text.
  virtual bool hasStableText() const { return false; }
  // Converts a cell into an element number (index) or a value record
  // without adding anything to a set: true when done; false when the label
  // is missing and was noted in pending, to be converted again once the
  // set has gained it. Plain values are never missing.
  virtual bool checkTavikIndex(const Value& cell, PendingElements& pending,
                               int& element) {
    std::vector<int> scratch;
    assignTavikIndex(cell, scratch);
    if (!scratch.empty()) element = scratch.front();
    return true;
  }
  virtual bool checkTavikValue(const Value& cell, PendingElements& pending,
                               tagTavikValueW& record) {
    assignTavikValue(cell, record);
    return true;
  }

  // Reading in batches: the cells of rows elements (stride apart) or
  // value records, each convertor writing its own kind of cell.
  virtual void readElements(const int* elements, std::size_t stride,
                            std::size_t rows, CellBatch& cells) = 0;
  virtual void readValues(const tagTavikValueW* records, std::size_t rows,
                          CellBatch& cells) = 0;
  // Starts a read in the given label form. A convertor that then hands
  // over codes says into which levels (its set's labels, which stay put
  // for the read); the others give null.
  virtual void beginRead(LabelForm form) {}
  virtual const std::vector<const wchar_t*>* levels() const { return nullptr; }
};

}  // namespace Tavik

#endif
