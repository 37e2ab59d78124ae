#include "model/IdentifierSnapshot.h"

#include "model/Checkpoint.h"

namespace Tavik {

void IdentifierSnapshot::capture(const char* context) {
  // A scalar's one value is read as a tuple's would be, by its null tuple.
  if (dimension == 0) return captureAt(nullptr, 1, context);
  int hint = -1;
  const bool hinted = api->ValueCard(handle, &hint) && hint >= 0;
  // The engine writes each tuple straight into rows made in large steps.
  std::size_t rows =
      hinted && hint < (1 << 26) ? static_cast<std::size_t>(hint) + 1 : 1024;
  resizeRows(rows);
  if (!api->ValueResetHandle(handle)) throw TavikException(context, api);
  for (;; ++count) {
    if (count == rows) {
      rows *= 2;
      resizeRows(rows);
    }
    int* tuple = &tuples[count * dimension];
    offerBuffer(record, buffer, kTextBuffer);
    if (!calls.ValueNextW(handle, tuple, &record)) break;
    keepValue(count, tuple, context);
    if (checkpoint) checkpoint->step();
  }
  // As when reading: past the end the engine keeps answering 0.
  if (!hinted || static_cast<std::size_t>(hint) != count) {
    offerBuffer(record, buffer, kTextBuffer);
    if (calls.ValueNextW(handle, &tuples[count * dimension], &record))
      throw TavikException(context, api);
  }
  resizeRows(count);
}

void IdentifierSnapshot::captureAt(const int* at, std::size_t rows,
                                   const char* context) {
  partial = true;
  resizeRows(rows);
  std::copy(at, at + rows * dimension, tuples.begin());
  for (std::size_t r = 0; r < rows; ++r) {
    offerBuffer(record, buffer, kTextBuffer);
    if (!calls.ValueRetrieveW(handle, tupleOf(r), &record))
      throw TavikException(context, api);
    keepValue(r, tupleOf(r), context);
    if (checkpoint) checkpoint->step();
  }
  count = rows;
}

// A refused assign may have changed nothing: the scalar is written back
// only when it differs, so that the error can say what it holds.
bool IdentifierSnapshot::restoreScalar(const char* context) {
  offerBuffer(record, buffer, kTextBuffer);
  try {
    if (api->ValueRetrieveW(handle, nullptr, &record)) {
      std::size_t length = 0;
      if (valueKind == Numbers)
        seenOther =
            record.Double != numbers[0] &&
            (record.Double == record.Double || numbers[0] == numbers[0]);
      if (valueKind == Integers) seenOther = record.Int != integers[0];
      if (valueKind == Texts)
        seenOther = std::wcscmp(wholeText(nullptr, length, context),
                                texts.at(0, length)) != 0;
      if (!seenOther) {
        written = 1;
        return true;
      }
    }
  } catch (const TavikException&) {
    // What it holds can't be told; it is written back all the same.
  }
  return assignKept(0, context);
}

// Assigns kept value k back to its tuple; false when the engine refuses.
bool IdentifierSnapshot::assignKept(std::size_t k, const char* context) {
  if (valueKind == Numbers) record.Double = numbers[k];
  if (valueKind == Integers) record.Int = integers[k];
  if (valueKind == Texts) {
    std::size_t length = 0;
    // The engine only reads a text it is given.
    record.String = const_cast<wchar_t*>(texts.at(k, length));
    record.Length = static_cast<int>(length);
  }
  if (!calls.ValueAssignW(handle, tupleOf(k), &record)) {
    refused = TavikException(context, api);
    return false;
  }
  ++written;
  return true;
}

bool IdentifierSnapshot::restore(std::size_t changed) {
  const char* context = "IdentifierSnapshot::restore";
  if (dimension == 0) return restoreScalar(context);
  if (!partial) return assignAll(nullptr, context);
  // A tuple may come twice: going backwards leaves its first old value.
  for (std::size_t k = changed; k-- > 0;)
    if (!assignKept(k, context)) return false;
  // An engine that keeps a default given back holds it until taken out.
  std::set<std::vector<int>> absent;
  for (std::size_t k = 0; k < changed; ++k)
    if (!heldAt(k)) absent.emplace(tupleAt(k), tupleAt(k) + dimension);
  if (absent.empty()) return true;
  IdentifierSnapshot fresh(api, handle, dimension, valueKind);
  if (fresh.removeKept(absent)) return true;
  refused = fresh.refused;
  return false;
}

bool IdentifierSnapshot::assignAll(const std::set<std::vector<int>>* skip,
                                   const char* context) {
  if (!api->IdentifierEmpty(handle)) {
    refused = TavikException(context, api);
    return false;
  }
  wasEmptied = true;
  std::vector<int> key(dimension);
  for (std::size_t k = 0; k < count; ++k) {
    if (skip != nullptr) {
      key.assign(tupleAt(k), tupleAt(k) + dimension);
      if (skip->count(key) != 0) continue;
    }
    if (!assignKept(k, context)) return false;
  }
  return true;
}

bool IdentifierSnapshot::removeKept(const std::set<std::vector<int>>& absent) {
  const char* context = "IdentifierSnapshot::removeKept";
  try {
    capture(context);
  } catch (const TavikException& refusal) {
    refused = refusal;
    return false;
  }
  std::vector<int> key(dimension);
  for (std::size_t k = 0; k < count; ++k) {
    key.assign(tupleAt(k), tupleAt(k) + dimension);
    if (absent.count(key) != 0) return assignAll(&absent, context);
  }
  return true;
}

}  // namespace Tavik
