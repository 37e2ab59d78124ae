// Moves set elements between engine element numbers and cells: labels for
// label sets, integers for sets rooted in "Integers".
#ifndef TAVIK4R_MODEL_SETCONVERTOR_H
#define TAVIK4R_MODEL_SETCONVERTOR_H

#include <memory>
#include <string>
#include <vector>

#include "model/FlatMap.h"
#include "model/SetCodes.h"
#include "model/IValueConvertor.h"
#include "model/SetIdentifier.h"

namespace Tavik {

template <typename T>
class SetConvertor;

// Cells point at the label in the set's own table, so reading copies
// nothing and a label keeps one address for the whole transfer.
template <>
class SetConvertor<std::wstring> : public IValueConvertor {
 public:
  explicit SetConvertor(std::shared_ptr<SetIdentifier> set);

  void assignTavikIndex(const Value& cell, std::vector<int>& tuple) override;
  void assignTavikValue(const Value& cell, tagTavikValueW& record) override;

  bool hasStableText() const override { return true; }

  // Labels with their places, or with LabelForm::SetCodes their codes.
  void beginRead(LabelForm form) override;
  const std::vector<const wchar_t*>* levels() const override;
  void readElements(const int* elements, std::size_t stride, std::size_t rows,
                    CellBatch& cells) override;
  void readValues(const tagTavikValueW* records, std::size_t rows,
                  CellBatch& cells) override;

  bool checkTavikIndex(const Value& cell, PendingElements& pending,
                       int& element) override;
  bool checkTavikValue(const Value& cell, PendingElements& pending,
                       tagTavikValueW& record) override;

  std::shared_ptr<SetIdentifier> set;
  std::wstring current;

 private:
  // The set's label table, indexed by the read loops: an
  // element's offset in it, or kNone for an element outside it (the set
  // answers for those). Empty while the set's numbering is unknown.
  struct LabelTable {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const wchar_t* const* labels = nullptr;
    std::size_t size = 0;
    unsigned int first = 0;

    std::size_t offsetOf(int element) const {
      const std::size_t offset = static_cast<unsigned int>(element) - first;
      return offset < size && labels[offset] != nullptr ? offset : kNone;
    }
  };
  LabelTable labelTable() const {
    LabelTable table;
    if (set->firstElement != -1 && set->cardinality != -1) {
      table.labels = set->labels.data();
      table.size = set->labels.size();
      table.first = static_cast<unsigned int>(set->firstElement);
    }
    return table;
  }

  const wchar_t* otherLabelFor(int element);
  // mayAdd: a missing label may be added to the set (index cells under the
  // set's mode 1); values only ever name elements the set has.
  int elementFor(const wchar_t* text, bool mayAdd);
  bool check(const wchar_t* text, PendingElements& pending, int& element,
             bool mayAdd);

  // The cell of one element read; the label table is indexed here, the
  // rarer cases go through the set.
  void readLabel(int element, const LabelTable& table, CellBatch& cells,
                 std::size_t row) {
    const std::size_t offset = table.offsetOf(element);
    if (offset != LabelTable::kNone) {
      cells.texts[row] = table.labels[offset];
      cells.integers[row] = static_cast<int>(offset);
    } else {
      cells.texts[row] = otherLabelFor(element);
      cells.integers[row] = -1;
    }
  }

  // Made at the start of a read that hands over codes.
  std::unique_ptr<SetCodes> codes;

};

// An integer v is the element v + 1073741822; reading computes it, writing
// an index finds it through the set's labels.
template <>
class SetConvertor<int> : public IValueConvertor {
 public:
  explicit SetConvertor(std::shared_ptr<SetIdentifier> set);

  void assignTavikIndex(const Value& cell, std::vector<int>& tuple) override;
  void assignTavikValue(const Value& cell, tagTavikValueW& record) override;

  void beginTransfer() override;
  bool checkTavikIndex(const Value& cell, PendingElements& pending,
                       int& element) override;
  bool checkTavikValue(const Value& cell, PendingElements& pending,
                       tagTavikValueW& record) override;
  void readElements(const int* elements, std::size_t stride, std::size_t rows,
                    CellBatch& cells) override;
  void readValues(const tagTavikValueW* records, std::size_t rows,
                  CellBatch& cells) override;

  std::shared_ptr<SetIdentifier> set;
  int current = 0;

 private:
  int elementFor(int value);
  bool check(int value, PendingElements& pending, int& element, bool mayAdd);

  FlatMap<int, int> elementByValue;
  FlatMap<int, int> pendingValue;
};

}  // namespace Tavik

#endif
