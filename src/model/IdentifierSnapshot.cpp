#include "model/IdentifierSnapshot.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "engine/TavikException.h"
#include "model/Checkpoint.h"
#include "model/TupleCalls.h"
#include "model/WholeText.h"

namespace Tavik {

namespace {

const int kTextBuffer = 256;

}  // namespace

IdentifierSnapshot::IdentifierSnapshot(std::shared_ptr<ITavik> api, int handle,
                                       std::size_t dimension, Kind kind)
    : api(std::move(api)),
      handle(handle),
      dimension(dimension),
      valueKind(kind) {}

// A text that filled the buffer is asked for again by its tuple (null: the
// scalar), whole; length is the text's.
const wchar_t* IdentifierSnapshot::wholeText(const char* context, int* tuple,
                                             wchar_t* buffer,
                                             std::size_t& length) {
  buffer[kTextBuffer - 1] = L'\0';
  const wchar_t* end = std::wmemchr(buffer, L'\0', kTextBuffer - 1);
  if (end != nullptr) {
    length = static_cast<std::size_t>(end - buffer);
    return buffer;
  }
  const wchar_t* text =
      whole.readValue(api, handle, tuple, kTextBuffer, context, "A value");
  length = std::wcslen(text);
  return text;
}

// Keeps the value the engine just put in record (and buffer) as value k.
void IdentifierSnapshot::keepValue(std::size_t k, int* tuple,
                                   const tagTavikValueW& record,
                                   wchar_t* buffer, const char* context) {
  switch (valueKind) {
    case Numbers: numbers[k] = record.Double; break;
    case Integers: integers[k] = record.Int; break;
    case Texts: {
      std::size_t length = 0;
      const wchar_t* text = wholeText(context, tuple, buffer, length);
      texts.add(text, length);
      break;
    }
  }
}

void IdentifierSnapshot::resizeRows(std::size_t rows) {
  tuples.resize(rows * dimension);
  if (valueKind == Numbers) numbers.resize(rows);
  if (valueKind == Integers) integers.resize(rows);
  if (valueKind == Texts) texts.reserve(rows);
}

void IdentifierSnapshot::capture(const char* context) {
  std::vector<wchar_t> buffer(kTextBuffer);
  tagTavikValueW record;
  if (dimension == 0) {
    offerBuffer(record, buffer.data(), kTextBuffer);
    if (!api->ValueRetrieveW(handle, nullptr, &record))
      throw TavikException(context, api);
    resizeRows(1);
    keepValue(0, nullptr, record, buffer.data(), context);
    count = 1;
    return;
  }

  int hint = -1;
  const bool hinted = api->ValueCard(handle, &hint) && hint >= 0;
  // The engine writes each tuple straight into the kept tuples; the rows
  // are made in large steps and trimmed at the end.
  std::size_t rows =
      hinted && hint < (1 << 26) ? static_cast<std::size_t>(hint) + 1 : 1024;
  resizeRows(rows);
  if (!api->ValueResetHandle(handle)) throw TavikException(context, api);
  const TupleCalls calls(*api);
  for (;;) {
    if (count == rows) {
      rows *= 2;
      resizeRows(rows);
    }
    int* tuple = &tuples[count * dimension];
    offerBuffer(record, buffer.data(), kTextBuffer);
    if (!calls.ValueNextW(handle, tuple, &record)) break;
    keepValue(count, tuple, record, buffer.data(), context);
    ++count;
    if (checkpoint) checkpoint->step();
  }
  // As when reading: past the end the engine keeps answering 0.
  if (!hinted || static_cast<std::size_t>(hint) != count) {
    offerBuffer(record, buffer.data(), kTextBuffer);
    if (api->ValueNextW(handle, &tuples[count * dimension], &record))
      throw TavikException(context, api);
  }
  resizeRows(count);
}

void IdentifierSnapshot::valueAt(std::size_t k, tagTavikValueW& record) {
  switch (valueKind) {
    case Numbers: record.Double = numbers[k]; break;
    case Integers: record.Int = integers[k]; break;
    case Texts: {
      const wchar_t* text = texts.at(k);
      record.Length = static_cast<int>(std::wcslen(text));
      // The engine only reads a text it is given.
      record.String = const_cast<wchar_t*>(text);
      break;
    }
  }
}

void IdentifierSnapshot::captureAt(const int* at, std::size_t rows,
                                   const char* context) {
  partial = true;
  const TupleCalls calls(*api);
  std::vector<wchar_t> buffer(kTextBuffer);
  tagTavikValueW record;
  resizeRows(rows);
  if (rows > 0) std::copy(at, at + rows * dimension, tuples.begin());
  for (std::size_t r = 0; r < rows; ++r) {
    int* tuple = &tuples[r * dimension];
    offerBuffer(record, buffer.data(), kTextBuffer);
    if (!calls.ValueRetrieveW(handle, tuple, &record))
      throw TavikException(context, api);
    keepValue(r, tuple, record, buffer.data(), context);
    if (checkpoint) checkpoint->step();
  }
  count = rows;
}

bool IdentifierSnapshot::holdsKept(const tagTavikValueW& now) {
  switch (valueKind) {
    case Numbers:
      return now.Double == numbers[0] ||
             (now.Double != now.Double && numbers[0] != numbers[0]);
    case Integers: return now.Int == integers[0];
    case Texts: return std::wcscmp(now.String, texts.at(0)) == 0;
  }
  return false;
}

// A refused assign may have changed nothing: the value is looked at first
// and written back only when it differs, so the error can say what the
// scalar holds.
bool IdentifierSnapshot::restoreScalar(std::string& context) {
  std::vector<wchar_t> buffer(kTextBuffer);
  tagTavikValueW record;
  offerBuffer(record, buffer.data(), kTextBuffer);
  bool same = false;
  seenOther = false;
  try {
    if (api->ValueRetrieveW(handle, nullptr, &record)) {
      std::size_t length = 0;
      if (valueKind == Texts)
        record.String = const_cast<wchar_t*>(
            wholeText(context.c_str(), nullptr, buffer.data(), length));
      same = holdsKept(record);
      seenOther = !same;
    }
  } catch (const TavikException&) {
    // What it holds can't be told; it is written back all the same.
  }
  if (same) {
    written = 1;
    return true;
  }
  valueAt(0, record);
  if (!api->ValueAssignW(handle, nullptr, &record)) {
    refuse(context);
    return false;
  }
  written = 1;
  return true;
}

// The engine's reason for refusing the restore, as text and as fields.
void IdentifierSnapshot::refuse(const std::string& context) {
  const TavikException refused(context, api);
  reason = refused.what();
  refusal = refused.fault();
}

bool IdentifierSnapshot::restore(std::size_t changed) {
  written = 0;
  wasEmptied = false;
  reason.clear();
  refusal = TavikFault();
  std::string context = "IdentifierSnapshot::restore";
  if (partial) {
    // A tuple may come twice: going backwards leaves its first old value.
    tagTavikValueW record;
    for (std::size_t k = changed; k-- > 0;) {
      valueAt(k, record);
      if (!api->ValueAssignW(handle, &tuples[k * dimension], &record)) {
        refuse(context);
        return false;
      }
      ++written;
    }
    // A tuple that held no value got the default back; an engine that
    // keeps defaults as values holds it now, unless it is taken out again.
    std::set<std::vector<int>> absent;
    for (std::size_t k = 0; k < changed; ++k)
      if (!heldAt(k))
        absent.emplace(tupleAt(k), tupleAt(k) + dimension);
    if (absent.empty()) return true;
    IdentifierSnapshot fresh(api, handle, dimension, valueKind);
    if (fresh.removeKept(absent)) return true;
    reason = fresh.failure();
    refusal = fresh.failureFault();
    return false;
  }
  if (dimension == 0) return restoreScalar(context);
  return assignAll(nullptr, context);
}

bool IdentifierSnapshot::assignAll(const std::set<std::vector<int>>* skip,
                                   std::string& context) {
  if (!api->IdentifierEmpty(handle)) {
    refuse(context);
    return false;
  }
  wasEmptied = true;
  tagTavikValueW record;
  const TupleCalls calls(*api);
  std::vector<int> key(dimension);
  for (std::size_t k = 0; k < count; ++k) {
    int* tuple = &tuples[k * dimension];
    if (skip != nullptr) {
      key.assign(tuple, tuple + dimension);
      if (skip->count(key) != 0) continue;
    }
    valueAt(k, record);
    if (!calls.ValueAssignW(handle, tuple, &record)) {
      refuse(context);
      return false;
    }
    ++written;
  }
  return true;
}

bool IdentifierSnapshot::heldAt(std::size_t k) const {
  switch (valueKind) {
    case Numbers: return numbers[k] != 0.0;
    case Integers: return integers[k] != 0;
    case Texts: return !texts.emptyAt(k);
  }
  return true;
}

bool IdentifierSnapshot::removeKept(const std::set<std::vector<int>>& absent) {
  std::string context = "IdentifierSnapshot::removeKept";
  reason.clear();
  refusal = TavikFault();
  written = 0;
  wasEmptied = false;
  partial = false;
  count = 0;
  tuples.clear();
  numbers.clear();
  integers.clear();
  texts.clear();
  try {
    capture(context.c_str());
  } catch (const TavikException& refused) {
    reason = refused.what();
    refusal = refused.fault();
    return false;
  }
  bool kept = false;
  std::vector<int> key(dimension);
  for (std::size_t k = 0; k < count && !kept; ++k) {
    key.assign(tupleAt(k), tupleAt(k) + dimension);
    kept = absent.count(key) != 0;
  }
  return !kept || assignAll(&absent, context);
}

}  // namespace Tavik
