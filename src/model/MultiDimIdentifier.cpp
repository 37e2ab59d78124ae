// The convertors of an identifier's cells, and the reading of its data.
#include "model/MultiDimIdentifier.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/Checkpoint.h"
#include "model/FlatMap.h"
#include "model/IReadTable.h"
#include "model/IValue.h"
#include "model/PendingElements.h"
#include "model/TupleCalls.h"
#include "model/WholeText.h"

namespace Tavik {

namespace {

// Plain values (double, int, text), moved without copying.
class StandardConvertor : public IValueConvertor {
 public:
  explicit StandardConvertor(ValueType type) : type(type) {}

  void assignTavikValue(const Value& cell, tagTavikValueW& record) override {
    switch (type) {
      case ValueType::Double: record.Double = *cell.dbl; break;
      case ValueType::Integer: record.Int = *cell.integer; break;
      case ValueType::String:
        record.Length = static_cast<int>(std::wcslen(cell.str));
        record.String = const_cast<wchar_t*>(cell.str);
        break;
    }
  }
  // Plain values are never missing.
  bool checkTavikValue(const Value& cell, PendingElements&,
                       tagTavikValueW& record) override {
    assignTavikValue(cell, record);
    return true;
  }

  void readValues(const tagTavikValueW* records, std::size_t rows,
                  CellBatch& cells) override {
    cells.rows = rows;
    switch (type) {
      case ValueType::Double:
        for (std::size_t r = 0; r < rows; ++r)
          cells.doubles[r] = records[r].Double;
        break;
      case ValueType::Integer:
        for (std::size_t r = 0; r < rows; ++r)
          cells.integers[r] = records[r].Int;
        break;
      case ValueType::String:
        // The read loop has kept the texts, as UTF-8 (keepText).
        cells.utf8 = true;
        break;
    }
  }

 private:
  ValueType type;
};

// A label set's elements. Cells point at the set's own labels, so reading
// copies nothing; a write looks each distinct label up once, as a key.
class LabelConvertor : public IValueConvertor {
 public:
  explicit LabelConvertor(std::shared_ptr<SetIdentifier> set)
      : set(std::move(set)) {}

  void assignTavikIndex(const Value& cell, std::vector<int>& tuple) override {
    tuple.push_back(set->getElementFromLabel(std::wstring(cell.str)));
  }
  // A value must name an element the range set has, whatever its mode.
  void assignTavikValue(const Value& cell, tagTavikValueW& record) override {
    const std::wstring label(cell.str);
    if (!set->findElement(label, record.Int)) set->throwMissingLabel(label);
  }
  bool checkTavikIndex(const Value& cell, PendingElements& pending,
                       int& element) override {
    return check(cell.str, pending, element, true);
  }
  bool checkTavikValue(const Value& cell, PendingElements& pending,
                       tagTavikValueW& record) override {
    return check(cell.str, pending, record.Int, false);
  }
  bool hasStableText() const override { return true; }

  // With SetCodes a factor's codes: each element's place in the set's
  // order, from 1, so every read gives a label the same code.
  void beginRead(LabelForm form) override {
    coded = form == LabelForm::SetCodes;
    if (!coded) return;
    const std::vector<int>& elements = set->ordinalElements();
    const LabelTable table = labelTable();
    codeFirst = table.first;
    codeByOffset.assign(table.size, 0);
    sparseCodes.clear();
    codeLevels.clear();
    codeLevels.reserve(elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
      const int element = elements[k];
      codeLevels.push_back(set->labelOf(element));
      const std::size_t offset = static_cast<unsigned int>(element) - codeFirst;
      if (offset < codeByOffset.size())
        codeByOffset[offset] = static_cast<int>(k + 1);
      else
        sparseCodes[element] = static_cast<int>(k + 1);
    }
  }
  const std::vector<const wchar_t*>* levels() const override {
    return coded ? &codeLevels : nullptr;
  }

  void readElements(const int* elements, std::size_t stride, std::size_t rows,
                    CellBatch& cells) override {
    cells.rows = rows;
    if (coded) {
      for (std::size_t r = 0; r < rows; ++r)
        cells.integers[r] = codeOf(elements[r * stride]);
      return;
    }
    const LabelTable table = labelTable();
    for (std::size_t r = 0; r < rows; ++r)
      readLabel(elements[r * stride], table, cells, r);
  }

  // Element 0 is the engine's "no element": a missing value.
  void readValues(const tagTavikValueW* records, std::size_t rows,
                  CellBatch& cells) override {
    cells.rows = rows;
    if (coded) {
      for (std::size_t r = 0; r < rows; ++r)
        cells.integers[r] = records[r].Int == 0 ? kMissingInteger
                                                : codeOf(records[r].Int);
      return;
    }
    const LabelTable table = labelTable();
    for (std::size_t r = 0; r < rows; ++r) {
      if (records[r].Int != 0) {
        readLabel(records[r].Int, table, cells, r);
      } else {
        cells.texts[r] = nullptr;
        cells.integers[r] = -1;
      }
    }
  }

 private:
  // The set's labels by offset from its first element; empty while none.
  struct LabelTable {
    const wchar_t* const* labels;
    std::size_t size;
    unsigned int first;
  };

  LabelTable labelTable() const {
    if (set->firstElement == -1) return {nullptr, 0, 0};
    return {set->labels.data(), set->labels.size(),
            static_cast<unsigned int>(set->firstElement)};
  }

  // The cell of one element; the rarer cases go through the set.
  void readLabel(int element, const LabelTable& table, CellBatch& cells,
                 std::size_t row) {
    const std::size_t offset = static_cast<unsigned int>(element) - table.first;
    if (offset < table.size && table.labels[offset] != nullptr) {
      cells.texts[row] = table.labels[offset];
      cells.integers[row] = static_cast<int>(offset);
    } else {
      cells.texts[row] = set->firstElement != -1 ? set->labelOf(element) : L"";
      cells.integers[row] = -1;
    }
  }

  // mayAdd: a missing label may be added (index cells under mode 1).
  bool check(const wchar_t* text, PendingElements& pending, int& element,
             bool mayAdd) {
    std::wstring label(text);
    if (set->findElement(label, element)) return true;
    if (!mayAdd || !set->addsMissingLabels()) set->throwMissingLabel(label);
    // Until added, its number among the waiting labels stands for it.
    element = pending.add(set, std::move(label));
    return false;
  }

  // An element the set lacks fails as the set's label look-up does.
  int codeOf(int element) const {
    const std::size_t offset = static_cast<unsigned int>(element) - codeFirst;
    if (offset < codeByOffset.size() && codeByOffset[offset] != 0)
      return codeByOffset[offset];
    return otherCodeOf(element);
  }

  int otherCodeOf(int element) const {
    auto found = sparseCodes.find(element);
    if (found != sparseCodes.end()) return found->second;
    set->labelOf(element);  // throws when the set has no such element
    throw TavikException("Element number " + std::to_string(element) +
                         " of set " + w2a(set->name) +
                         " has no place in the set's order");
  }

  std::shared_ptr<SetIdentifier> set;
  // The codes, made at the start of a read that hands them over.
  bool coded = false;
  unsigned int codeFirst = 0;
  std::vector<const wchar_t*> codeLevels;
  std::vector<int> codeByOffset;
  std::map<int, int> sparseCodes;
};

// 32-bit wrap-around, as the engine's ints do, instead of overflow.
int shifted(int value, int by) {
  return static_cast<int>(static_cast<unsigned int>(value) +
                          static_cast<unsigned int>(by));
}

// A set rooted in "Integers": the integer v is the element v + 1073741822.
class IntegerConvertor : public IValueConvertor {
 public:
  explicit IntegerConvertor(std::shared_ptr<SetIdentifier> set)
      : set(std::move(set)) {}

  void assignTavikIndex(const Value& cell, std::vector<int>& tuple) override {
    const int value = *cell.integer;
    if (int* known = elementByValue.find(value)) return tuple.push_back(*known);
    const int element = set->getElementFromLabel(std::to_wstring(value));
    elementByValue.insert(value, element);
    tuple.push_back(element);
  }
  void assignTavikValue(const Value& cell, tagTavikValueW& record) override {
    record.Int = shifted(*cell.integer, TAVIK_INTEGER_ELEMENT_OFFSET);
  }
  bool checkTavikIndex(const Value& cell, PendingElements& pending,
                       int& element) override {
    return check(*cell.integer, pending, element, true);
  }
  // The engine would refuse a value outside the range set only once the
  // identifier is emptied, so it is looked up first, whatever the mode.
  bool checkTavikValue(const Value& cell, PendingElements& pending,
                       tagTavikValueW& record) override {
    int element = 0;
    if (!check(*cell.integer, pending, element, false)) return false;
    assignTavikValue(cell, record);
    return true;
  }
  void beginTransfer() override {
    elementByValue.clear();
    pendingValue.clear();
  }

  void readElements(const int* elements, std::size_t stride, std::size_t rows,
                    CellBatch& cells) override {
    cells.rows = rows;
    for (std::size_t r = 0; r < rows; ++r)
      cells.integers[r] =
          shifted(elements[r * stride], -TAVIK_INTEGER_ELEMENT_OFFSET);
  }
  // Element 0 is the engine's "no element": a missing value.
  void readValues(const tagTavikValueW* records, std::size_t rows,
                  CellBatch& cells) override {
    cells.rows = rows;
    for (std::size_t r = 0; r < rows; ++r)
      cells.integers[r] =
          records[r].Int == 0
              ? kMissingInteger
              : shifted(records[r].Int, -TAVIK_INTEGER_ELEMENT_OFFSET);
  }

 private:
  bool check(int value, PendingElements& pending, int& element, bool mayAdd) {
    if (int* known = elementByValue.find(value)) {
      element = *known;
      return true;
    }
    if (int* waiting = pendingValue.find(value)) {
      element = *waiting;
      return false;
    }
    std::wstring label = std::to_wstring(value);
    if (set->findElement(label, element)) {
      elementByValue.insert(value, element);
      return true;
    }
    if (!mayAdd || !set->addsMissingLabels()) set->throwMissingLabel(label);
    PendingElements::checkInteger(*set, value);
    element = pending.add(set, std::move(label));
    pendingValue.insert(value, element);
    return false;
  }

  std::shared_ptr<SetIdentifier> set;
  FlatMap<int, int> elementByValue;
  FlatMap<int, int> pendingValue;
};

// The column of a set's elements, with a convertor of its own; unknown is
// the message for a set of neither element type.
std::unique_ptr<ColumnBase> setColumn(const std::shared_ptr<SetIdentifier>& set,
                                      const char* unknown) {
  if (set->elementType != SetIdentifier::Integer &&
      set->elementType != SetIdentifier::String)
    throw std::runtime_error(unknown);
  if (set->elementType == SetIdentifier::Integer)
    return std::unique_ptr<ColumnBase>(
        new ColumnBase{set->name, ValueType::Integer,
                       std::make_shared<IntegerConvertor>(set)});
  return std::unique_ptr<ColumnBase>(new ColumnBase{
      set->name, ValueType::String, std::make_shared<LabelConvertor>(set)});
}

wchar_t storeBuf[256];
wchar_t storeScalarBuf[300];

}  // namespace

MultiDimIdentifier::MultiDimIdentifier(
    std::wstring name, std::shared_ptr<ITavik> api, int handle,
    std::vector<std::shared_ptr<SetIdentifier>> domain,
    StorageType storageType, std::shared_ptr<SetIdentifier> rangeSet)
    : BaseIdentifier(std::move(name), std::move(api), handle),
      domain(std::move(domain)),
      storageType(storageType) {
  for (const auto& set : this->domain)
    columns.push_back(setColumn(set, "unknown set type"));
  if (storageType < String || storageType > Element)
    throw std::runtime_error("unknown storage type");
  if (storageType == Element) {
    valueColumn = setColumn(rangeSet, "unknown range set type");
    return;
  }
  const ValueType type = storageType == Double    ? ValueType::Double
                         : storageType == Integer ? ValueType::Integer
                                                  : ValueType::String;
  valueColumn.reset(new ColumnBase{
      this->name, type, std::make_shared<StandardConvertor>(type)});
}

void MultiDimIdentifier::setupTableColumns(IDataTable* table, LabelForm form) {
  std::vector<std::wstring> names;
  std::vector<ValueType> types;
  for (std::size_t i = 0; i <= columns.size(); ++i) {
    const ColumnBase& column = i < columns.size() ? *columns[i] : *valueColumn;
    names.push_back(column.name);
    const bool coded =
        form == LabelForm::SetCodes && column.convertor->levels() != nullptr;
    types.push_back(coded ? ValueType::Integer : column.type);
  }
  table->setupColumns(names, types);
}

namespace {

// Copies a text out of the engine's buffer, which the next call reuses, as
// the UTF-8 the table takes: row's bytes follow the row before's.
void keepText(CellBatch& cells, std::size_t row, const wchar_t* text,
              std::size_t capacity) {
  const std::size_t start = row == 0 ? 0 : cells.ends[row - 1];
  if (row == 0) cells.invalid = CellBatch::kNoRow;
  if (cells.bytes.size() - start < capacity * 4)
    cells.bytes.resize(std::max(start + capacity * 4, cells.bytes.size() * 2));
  std::size_t written = 0;
  if (!wideToUtf8UpToZero(text, capacity, &cells.bytes[start], written) &&
      cells.invalid == CellBatch::kNoRow)
    cells.invalid = row;
  cells.ends[row] = start + written;
}

}  // namespace

// A batch of tuples and records at a time, made cells column by column.
void MultiDimIdentifier::storeTo(IReadTable& table, LabelForm form) {
  if (domain.empty()) throw std::runtime_error("not yet for scalars");

  const std::size_t n = domain.size();
  std::vector<IValueConvertor*> convertors;
  for (const auto& column : columns) convertors.push_back(&*column->convertor);
  convertors.push_back(&*valueColumn->convertor);
  for (auto* convertor : convertors) convertor->beginRead(form);
  setupTableColumns(&table, form);
  for (std::size_t i = 0; i <= n; ++i)
    if (const auto* levels = convertors[i]->levels())
      table.declareLevels(static_cast<int>(i), *levels);

  // The engine's count of values, a hint of the table's size: -1 when
  // there is none, and not believed when far larger than any table.
  int card = -1;
  const long expected = !api->ValueCard(handle, &card) || card < 0
                            ? -1
                            : std::min<long>(card, 1L << 26);
  table.expectRows(expected < 0 ? 0 : expected);
  const bool textValues = storageType == String;
  if (!api->ValueResetHandle(handle))
    throw TavikException("MultiDimIdentifier::storeTo", api);

  const std::size_t kRows = CellBatch::kRows;
  std::vector<CellBatch> batch(n + 1);
  std::vector<int> tuples(kRows * n);
  std::vector<tagTavikValueW> records(kRows);
  WholeText wholeValue;
  storeBuf[254] = L'\0';  // see the text check below
  const TupleCalls calls(*api);
  Checkpoint checkpoint(table, static_cast<double>(expected));
  long count = 0;
  for (bool more = true; more;) {
    std::size_t filled = 0;
    for (; filled < kRows; ++filled) {
      tagTavikValueW& record = records[filled];
      offerBuffer(record, storeBuf, 256);
      int* tuple = &tuples[filled * n];
      if (!calls.ValueNextW(handle, tuple, &record)) {
        more = false;
        break;
      }
      if (textValues) {
        // The zero put before the call is overwritten only by a text that
        // may not fit: such a one is read again whole.
        if (storeBuf[254] == L'\0') {
          keepText(batch[n], filled, storeBuf, 256);
        } else {
          storeBuf[254] = L'\0';
          const wchar_t* whole = wholeValue.readValue(
              api, handle, tuple, 256, "MultiDimIdentifier::storeTo",
              "A value of " + w2a(name));
          keepText(batch[n], filled, whole, std::wcslen(whole) + 1);
        }
      }
      checkpoint.step();
    }
    if (filled == 0) break;
    for (std::size_t i = 0; i < n; ++i)
      convertors[i]->readElements(&tuples[i], n, filled, batch[i]);
    convertors[n]->readValues(records.data(), filled, batch[n]);
    table.addBatch(batch);
    count += static_cast<long>(filled);
  }
  // The end and a refusal look alike: past the end the engine keeps
  // answering 0, after a refusal it goes on, so one more call tells.
  if (count != expected) {
    offerBuffer(records[0], storeBuf, 256);
    if (api->ValueNextW(handle, tuples.data(), records.data()))
      throw TavikException("MultiDimIdentifier::storeTo", api);
  }
}

void MultiDimIdentifier::storeScalarTo(IValue& value) {
  tagTavikValueW record;
  offerBuffer(record, storeScalarBuf, 300);
  if (!api->ValueRetrieveW(handle, nullptr, &record))
    throw TavikException("MultiDimIdentifier::storeScalarTo", api);
  storeScalarBuf[299] = L'\0';
  WholeText whole;
  if (storageType == String && filledToEnd(storeScalarBuf, 300))
    record.String = const_cast<wchar_t*>(whole.readValue(
        api, handle, nullptr, 256, "MultiDimIdentifier::storeTo",
        "A value of " + w2a(name)));
  // The value's cell, made as a read's cells are.
  valueColumn->convertor->beginRead(LabelForm::Text);
  CellBatch cells;
  if (storageType == String)
    keepText(cells, 0, record.String, std::wcslen(record.String) + 1);
  valueColumn->convertor->readValues(&record, 1, cells);
  value.setupValueType(valueColumn->type);
  value.addValue(cells);
}

}  // namespace Tavik
