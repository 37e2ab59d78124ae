#include "model/StandardConvertor.h"

#include <cwchar>

namespace Tavik {

template <>
void StandardConvertor<double>::readValues(const tagTavikValueW* records,
                                           std::size_t rows, CellBatch& cells) {
  cells.rows = rows;
  for (std::size_t r = 0; r < rows; ++r) cells.doubles[r] = records[r].Double;
}

template <>
void StandardConvertor<int>::readValues(const tagTavikValueW* records,
                                        std::size_t rows, CellBatch& cells) {
  cells.rows = rows;
  for (std::size_t r = 0; r < rows; ++r) cells.integers[r] = records[r].Int;
}

// The texts stay where the read loop keeps them until the batch is taken.
template <>
void StandardConvertor<std::wstring>::readValues(
    const tagTavikValueW* records, std::size_t rows, CellBatch& cells) {
  cells.rows = rows;
  cells.labels = false;
  for (std::size_t r = 0; r < rows; ++r) cells.texts[r] = records[r].String;
}

template <>
void StandardConvertor<double>::assignTavikValue(const Value& cell,
                                                 tagTavikValueW& record) {
  record.Double = *cell.dbl;
}

template <>
void StandardConvertor<int>::assignTavikValue(const Value& cell,
                                              tagTavikValueW& record) {
  record.Int = *cell.integer;
}

template <>
void StandardConvertor<std::wstring>::assignTavikValue(const Value& cell,
                                                       tagTavikValueW& record) {
  record.Length = static_cast<int>(std::wcslen(cell.str));
  record.String = const_cast<wchar_t*>(cell.str);
}

}  // namespace Tavik
