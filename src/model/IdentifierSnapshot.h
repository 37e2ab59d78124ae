// An identifier's data, kept before a write so a refused one can put it back.
#ifndef TAVIK4R_MODEL_IDENTIFIERSNAPSHOT_H
#define TAVIK4R_MODEL_IDENTIFIERSNAPSHOT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/Checkpoint.h"
#include "model/TupleCalls.h"
#include "model/WholeText.h"

namespace Tavik {

// A safety copy's texts as UTF-8; one the engine gave that is not Unicode
// is kept wide, as it came.
class KeptTexts {
 public:
  void reserve(std::size_t n) { entries.reserve(n); }

  // Keeps text, which ends at its first zero within capacity characters.
  void add(const wchar_t* text, std::size_t capacity) {
    unsigned char* entry = room(capacity * 4 + 2);
    std::size_t written = 0;
    if (wideToUtf8UpToZero(text, capacity, reinterpret_cast<char*>(entry + 1),
                           written)) {
      entry[0] = kUtf8;
      entry[written + 1] = 0;
      return keep(written + 2);
    }
    const std::size_t length = std::wcslen(text);
    const std::size_t bytes =
        1 + alignof(wchar_t) + (length + 1) * sizeof(wchar_t);
    entry = room(bytes);
    entry[0] = kWide;
    std::wmemcpy(wideText(entry), text, length + 1);
    keep(bytes);
  }

  // Text k with its zero, and its length; valid until the next call.
  const wchar_t* at(std::size_t k, std::size_t& length) {
    const unsigned char* entry = entries[k];
    if (entry[0] == kWide) {
      length = std::wcslen(wideText(entry));
      return wideText(entry);
    }
    const char* bytes = reinterpret_cast<const char*>(entry + 1);
    // Made from the text's own conversion: it converts back.
    utf8ToWide(bytes, std::strlen(bytes), widened);
    length = widened.size();
    return widened.c_str();
  }

  // A wide entry is never empty: an empty text is Unicode.
  bool emptyAt(std::size_t k) const {
    return entries[k][0] == kUtf8 && entries[k][1] == 0;
  }

 private:
  static constexpr unsigned char kUtf8 = 0, kWide = 1;
  static constexpr std::size_t kBlock = std::size_t(1) << 20;

  // Room for the next entry, which keep then takes; blocks never move.
  unsigned char* room(std::size_t bytes) {
    if (left < bytes) {
      left = std::max(kBlock, bytes);
      blocks.emplace_back(new unsigned char[left]);
      next = blocks.back().get();
    }
    return next;
  }
  void keep(std::size_t bytes) {
    entries.push_back(next);
    next += bytes;
    left -= bytes;
  }

  // A wide entry's characters start past its tag, aligned.
  static wchar_t* wideText(const unsigned char* entry) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(entry + 1);
    const std::uintptr_t align = alignof(wchar_t);
    return reinterpret_cast<wchar_t*>((at + align - 1) / align * align);
  }

  // Entries: a tag byte (UTF-8 or wide), the text, its zero.
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  unsigned char* next = nullptr;
  std::size_t left = 0;
  std::vector<const unsigned char*> entries;
  std::wstring widened;
};

// Each snapshot captures once, then restores or removes at most once.
class IdentifierSnapshot {
 public:
  // What the values are: numbers, integers (element numbers too) or texts.
  enum Kind { Numbers, Integers, Texts };

  IdentifierSnapshot(std::shared_ptr<ITavik> api, int handle,
                     std::size_t dimension, Kind kind)
      : api(std::move(api)),
        calls(*this->api),
        handle(handle),
        dimension(dimension),
        valueKind(kind) {}

  // Passed once per value captured, so that the user can stop a long copy.
  void checkWith(Checkpoint* each) { checkpoint = each; }
  // Reads every tuple and value; throws the engine's refusal with context.
  void capture(const char* context) {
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
  // Reads the values (or defaults) the tuples a write changes hold now.
  void captureAt(const int* at, std::size_t rows, const char* context) {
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
  // Empties the identifier and assigns every value back (after captureAt,
  // the first `changed`, last first); false, with failure, when refused.
  bool restore(std::size_t changed) {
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
  // When a tuple in absent still holds a value (an engine that keeps a
  // zero given), empties the identifier and assigns back all other values.
  bool removeKept(const std::set<std::vector<int>>& absent) {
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
  // Whether kept value k is a value, not the engine's default.
  bool heldAt(std::size_t k) const {
    if (valueKind == Numbers) return numbers[k] != 0.0;
    if (valueKind == Integers) return integers[k] != 0;
    return !texts.emptyAt(k);
  }
  const int* tupleAt(std::size_t k) const { return &tuples[k * dimension]; }

  std::size_t size() const { return count; }
  std::size_t restored() const { return written; }
  // Whether the restore got as far as emptying the identifier.
  bool emptied() const { return wasEmptied; }
  std::string failure() const { return refused.what(); }
  const TavikFault& failureFault() const { return refused.fault(); }
  // A scalar's restore found another value there before it was refused.
  bool sawOtherValue() const { return seenOther; }
  bool scalar() const { return dimension == 0; }
  Kind kind() const { return valueKind; }

 private:
  static constexpr int kTextBuffer = 256;

  // A text that reached the zero put before the call is read again whole,
  // by its tuple; capacity: the characters to its zero at most.
  const wchar_t* wholeText(int* tuple, std::size_t& capacity,
                           const char* context) {
    buffer[kTextBuffer - 1] = L'\0';
    capacity = kTextBuffer;
    if (buffer[kTextBuffer - 2] == L'\0') return buffer;
    buffer[kTextBuffer - 2] = L'\0';
    const wchar_t* text =
        whole.readValue(api, handle, tuple, kTextBuffer, context, "A value");
    capacity = std::wcslen(text) + 1;
    return text;
  }
  // Keeps the value the engine just put in record (and buffer) as value k.
  void keepValue(std::size_t k, int* tuple, const char* context) {
    if (valueKind == Numbers) numbers[k] = record.Double;
    if (valueKind == Integers) integers[k] = record.Int;
    if (valueKind != Texts) return;
    std::size_t capacity = 0;
    const wchar_t* text = wholeText(tuple, capacity, context);
    texts.add(text, capacity);
  }
  void resizeRows(std::size_t rows) {
    tuples.resize(rows * dimension);
    if (valueKind == Numbers) numbers.resize(rows);
    if (valueKind == Integers) integers.resize(rows);
    if (valueKind == Texts) texts.reserve(rows);
  }
  // A refused assign may have changed nothing: the scalar is written back
  // only when it differs, so that the error can say what it holds.
  bool restoreScalar(const char* context) {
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
  bool assignKept(std::size_t k, const char* context) {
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
  bool assignAll(const std::set<std::vector<int>>* skip, const char* context) {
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
  // The engine's tuple of kept value k; null for a scalar.
  int* tupleOf(std::size_t k) {
    return dimension > 0 ? &tuples[k * dimension] : nullptr;
  }

  std::shared_ptr<ITavik> api;
  const TupleCalls calls;
  int handle;
  std::size_t dimension;
  Kind valueKind;
  Checkpoint* checkpoint = nullptr;

  std::size_t count = 0;
  std::vector<int> tuples;
  std::vector<double> numbers;
  std::vector<int> integers;
  KeptTexts texts;
  WholeText whole;
  // The value last read or to assign, and room for its text.
  tagTavikValueW record;
  wchar_t buffer[kTextBuffer] = {};

  bool partial = false;
  std::size_t written = 0;
  bool wasEmptied = false;
  bool seenOther = false;
  TavikException refused{std::string()};
};

// A checkpoint that, when the user stops the loop, puts the snapshot back.
class RestoringCheckpoint {
 public:
  RestoringCheckpoint(Checkpoint& checkpoint, IdentifierSnapshot& snapshot)
      : checkpoint(checkpoint), snapshot(snapshot) {}
  // Most steps only count: the guarded check stays out of the row loop.
  void step(std::size_t changed) {
    if (checkpoint.checksNext())
      check(changed, false);
    else
      checkpoint.step();
  }
  void finish(std::size_t changed) { check(changed, true); }

 private:
  void check(std::size_t changed, bool now) {
    try {
      now ? checkpoint.check() : checkpoint.step();
    } catch (...) {
      // The user's stop wins over a restore the engine refuses.
      snapshot.restore(changed);
      throw;
    }
  }

  Checkpoint& checkpoint;
  IdentifierSnapshot& snapshot;
};

}  // namespace Tavik

#endif
