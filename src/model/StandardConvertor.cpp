/*
 * Copies plain values between engine value records and a cell batch, picking the record field by
 * the value type given at construction. readValues fills one column of the batch from a run of
 * records, and assignTavikValue fills one record from one cell.
 */
#include "model/StandardConvertor.h"

#include <cwchar>

namespace Tavik {

void StandardConvertor::readValues(const tagTavikValueW* records,
                                   std::size_t rows, CellBatch& cells) {
  cells.rows = rows;
  switch (type) {
    case ValueType::Double:
      for (std::size_t r = 0; r < rows; ++r)
        cells.doubles[r] = records[r].Double;
      break;
    case ValueType::Integer:
      for (std::size_t r = 0; r < rows; ++r) cells.integers[r] = records[r].Int;
      break;
    case ValueType::String:
      // The texts stay where the read loop keeps them until the batch is
      // taken.
      cells.labels = false;
      for (std::size_t r = 0; r < rows; ++r) cells.texts[r] = records[r].String;
      break;
  }
}

void StandardConvertor::assignTavikValue(const Value& cell,
                                         tagTavikValueW& record) {
  switch (type) {
    case ValueType::Double: record.Double = *cell.dbl; break;
    case ValueType::Integer: record.Int = *cell.integer; break;
    case ValueType::String:
      // The record points at the cell's own text, not a copy. Length counts the wide characters
      // before the terminator, so it is 3 for a three-letter text.
      record.Length = static_cast<int>(std::wcslen(cell.str));
      record.String = const_cast<wchar_t*>(cell.str);
      break;
  }
}

}  // namespace Tavik
