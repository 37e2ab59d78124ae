/*
 * Stores one identifier's values by slot, in the single array that fits its kind. Texts are kept
 * as offsets and lengths into a shared character pool. append adds a slot at the end, and set
 * overwrites one. reorder rebuilds the arrays in a given slot order using a caller's Spare, which
 * afterwards holds the old arrays for reuse. The default tests read a static flag that every
 * column shares.
 */
#include "simengine/ValueColumn.h"

namespace Sim {

// Shared by all columns and set through keepDefaults, which the keep-zeros switch and reset call.
bool ValueColumn::defaultsKept = false;

bool ValueColumn::isDefault(const CellValue& value) const {
  if (defaultsKept) return false;
  switch (kind_) {
    case ValueKind::Double: return value.number == 0.0;
    case ValueKind::String: return value.length == 0;
    default: return value.integer == 0;
  }
}

void ValueColumn::appendText(const CellValue& value) {
  starts_.push_back(chars_.size());
  lengths_.push_back(static_cast<uint32_t>(value.length));
  chars_.insert(chars_.end(), value.text, value.text + value.length);
  // Each text is followed by a zero, so the pointer from textAt reads as a terminated string.
  chars_.push_back(L'\0');
}

void ValueColumn::append(const CellValue& value) {
  switch (kind_) {
    case ValueKind::Double: numbers_.push_back(value.number); break;
    case ValueKind::String: appendText(value); break;
    default: integers_.push_back(value.integer);
  }
}

void ValueColumn::set(size_t slot, const CellValue& value) {
  switch (kind_) {
    case ValueKind::Double: numbers_[slot] = value.number; break;
    case ValueKind::String:
      // The old text stays in the pool until the next reorder.
      starts_[slot] = chars_.size();
      lengths_[slot] = static_cast<uint32_t>(value.length);
      chars_.insert(chars_.end(), value.text, value.text + value.length);
      chars_.push_back(L'\0');
      break;
    default: integers_[slot] = value.integer;
  }
}

void ValueColumn::reserve(size_t count) {
  switch (kind_) {
    case ValueKind::Double: numbers_.reserve(count); break;
    case ValueKind::String:
      // Only the slot arrays are reserved, since the pool's size depends on the texts' lengths.
      starts_.reserve(count);
      lengths_.reserve(count);
      break;
    default: integers_.reserve(count);
  }
}

void ValueColumn::clear() {
  // Clears every array whatever the kind, though only the kind's own arrays ever hold anything.
  numbers_.clear();
  integers_.clear();
  chars_.clear();
  starts_.clear();
  lengths_.clear();
}

namespace {

template <typename T>
void gather(LargeVector<T>& column, const LargeVector<uint32_t>& order,
            LargeVector<T>& spare) {
  spare.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) spare[i] = column[order[i]];
  // The swap leaves the old array in spare, ready for the next reorder.
  column.swap(spare);
}

template <typename T>
void release(LargeVector<T>& spare, size_t bytes) {
  // Frees a spare whose capacity in bytes exceeds the limit and keeps smaller ones for reuse.
  if (spare.capacity() * sizeof(T) > bytes) LargeVector<T>().swap(spare);
}

}  // namespace

void ValueColumn::Spare::trim(size_t bytes) {
  release(numbers, bytes);
  release(integers, bytes);
  release(chars, bytes);
  release(starts, bytes);
  release(lengths, bytes);
}

void ValueColumn::reorder(const LargeVector<uint32_t>& order, Spare& spare) {
  switch (kind_) {
    case ValueKind::Double: gather(numbers_, order, spare.numbers); break;
    case ValueKind::String: {
      // Rewrites the pool too, dropping texts no slot uses any more.
      LargeVector<wchar_t>& chars = spare.chars;
      chars.clear();
      spare.starts.resize(order.size());
      spare.lengths.resize(order.size());
      for (size_t i = 0; i < order.size(); ++i) {
        size_t from = starts_[order[i]];
        spare.starts[i] = chars.size();
        spare.lengths[i] = lengths_[order[i]];
        // lengths + 1 also copies each text's zero. With order {2, 0}, old slot 2's text comes
        // first, at offset 0.
        chars.insert(chars.end(), &chars_[from],
                     &chars_[from] + spare.lengths[i] + 1);
      }
      chars_.swap(chars);
      starts_.swap(spare.starts);
      lengths_.swap(spare.lengths);
      break;
    }
    default: gather(integers_, order, spare.integers);
  }
}

}  // namespace Sim
