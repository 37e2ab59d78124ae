// Reading an identifier's data: all tuples into a table, or the one value
// of a scalar into a holder.
#include <stdexcept>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/Checkpoint.h"
#include "model/IReadTable.h"
#include "model/IValue.h"
#include "model/MultiDimIdentifier.h"
#include "model/TupleCalls.h"
#include "model/WholeText.h"

namespace Tavik {

namespace {

wchar_t storeBuf[256];
wchar_t storeScalarBuf[300];

// The engine's count of stored values sizes the table's storage; it is a
// hint only (what the count means for a parameter is the engine's
// business), so a table still grows if more rows arrive and is trimmed if
// fewer do. A far larger count than any table is not believed.
long expectedTuples(ITavik& api, int handle) {
  const long kLargestHint = 1L << 26;
  int count = -1;
  if (!api.ValueCard(handle, &count) || count < 0) return -1;
  return count < kLargestHint ? count : kLargestHint;
}

// Reads the text value of tuple (null: the scalar's) whole into whole and
// points record at it.
void fetchWholeValue(const MultiDimIdentifier& identifier, int* tuple,
                     WholeText& whole, tagTavikValueW& record) {
  record.String = const_cast<wchar_t*>(whole.readValue(
      identifier.api, identifier.handle, tuple, 256,
      "MultiDimIdentifier::storeTo", "A value of " + w2a(identifier.name)));
}

}  // namespace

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

// One loop for every kind of identifier: tuples and value records are
// gathered a batch at a time, and each column's convertor then turns its
// part of the batch into cells for the table.
void MultiDimIdentifier::storeTo(IReadTable& table, LabelForm form) {
  if (domain.empty()) throw std::runtime_error("not yet for scalars");

  const std::size_t n = domain.size();
  std::vector<std::shared_ptr<IValueConvertor>> convertors;
  for (const auto& column : columns) convertors.push_back(column->getConvertor());
  convertors.push_back(valueColumn->getConvertor());
  for (const auto& convertor : convertors) convertor->beginRead(form);
  setupTableColumns(&table, form);
  for (std::size_t i = 0; i <= n; ++i)
    if (const auto* levels = convertors[i]->levels())
      table.declareLevels(static_cast<int>(i), *levels);

  // -1 when the engine gives no count.
  const long expected = expectedTuples(*api, handle);
  table.expectRows(expected < 0 ? 0 : expected);
  const bool textValues = storageType == String;
  if (!api->ValueResetHandle(handle))
    throw TavikException("MultiDimIdentifier::storeTo", api);

  const std::size_t kRows = CellBatch::kRows;
  std::vector<CellBatch> batch(n + 1);
  std::vector<int> tuples(kRows * (n > 0 ? n : 1));
  std::vector<tagTavikValueW> records(kRows);
  // Text values are copied out of the engine's buffer, which the next
  // call reuses; a text that filled it is fetched again whole.
  std::vector<std::wstring> texts(textValues ? kRows : 0);
  WholeText wholeValue;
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
        storeBuf[255] = L'\0';
        if (filledToEnd(storeBuf, 256))
          fetchWholeValue(*this, tuple, wholeValue, record);
        texts[filled].assign(record.String);
        record.String = const_cast<wchar_t*>(texts[filled].c_str());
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
  // The engine ends the values and refuses one the same way. When the
  // count differs from the hint, or there is none, one more call tells
  // them apart: past the end the engine keeps answering 0, after a refusal
  // it goes on.
  if (count != expected) {
    tagTavikValueW record;
    offerBuffer(record, storeBuf, 256);
    if (api->ValueNextW(handle, tuples.data(), &record))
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
    fetchWholeValue(*this, nullptr, whole, record);
  // The value's cell, made as a read's cells are.
  std::shared_ptr<IValueConvertor> convertor = valueColumn->getConvertor();
  convertor->beginRead(LabelForm::Text);
  CellBatch cells;
  convertor->readValues(&record, 1, cells);
  value.setupValueType(valueColumn->getType());
  value.addValue(cells);
}

}  // namespace Tavik
