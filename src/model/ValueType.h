// The kind of a table column's cells, and one cell.
#ifndef TAVIK4R_MODEL_VALUETYPE_H
#define TAVIK4R_MODEL_VALUETYPE_H

#include <climits>

namespace Tavik {

enum class ValueType : int { String = 0, Double = 1, Integer = 2 };

// One cell, owning nothing: only the pointer of the column's type counts.
struct Value {
  const wchar_t* str = nullptr;
  const double* dbl = nullptr;
  const int* integer = nullptr;
};

// A missing integer cell (R's own NA), as an element value with no element.
const int kMissingInteger = INT_MIN;

}  // namespace Tavik

#endif
