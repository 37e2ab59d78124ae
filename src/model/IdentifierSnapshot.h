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
#include "model/Checkpoint.h"
#include "model/TupleCalls.h"
#include "model/WholeText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavik {

// A safety copy's texts, a byte a character when every one fits in a byte.
class KeptTexts {
 public:
  void reserve(std::size_t n) { entries.reserve(n); }

  // The length of text up to its zero (or capacity), and whether every
  // character before it fits in a byte: one pass, eight at a time.
  static std::size_t measure(const wchar_t* text, std::size_t capacity,
                             bool& narrow) {
    std::size_t i = 0;
    bool wide = false;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; capacity - i >= 8; i += 8) {
      const __m128i units = eightUnits(text + i);
      const unsigned ends =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)));
      const unsigned wides = ~static_cast<unsigned>(_mm_movemask_epi8(
                                 _mm_cmpeq_epi16(_mm_and_si128(units, highByte()),
                                                 zero))) &
                             0xFFFFu;
      if (ends != 0) {
        narrow = !wide && (wides & ((ends & (0u - ends)) - 1u)) == 0;
        return i + static_cast<std::size_t>(__builtin_ctz(ends)) / 2;
      }
      wide = wide || wides != 0;
    }
#endif
    for (; i < capacity && text[i] != 0; ++i)
      wide = wide || unit(text[i]) > 0xFF;
    narrow = !wide;
    return i;
  }

  // Keeps text (length characters, then a zero) as the next one; narrow:
  // every character fits in a byte.
  void add(const wchar_t* text, std::size_t length, bool narrow) {
    if (narrow) {
      unsigned char* entry = room(length + 2);
      entry[0] = kNarrow;
      std::size_t i = 0;
#if defined(__SSE2__)
      for (; length - i >= 8; i += 8) {
        const __m128i units = eightUnits(text + i);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(entry + 1 + i),
                         _mm_packus_epi16(units, units));
      }
#endif
      for (; i <= length; ++i)
        entry[i + 1] = static_cast<unsigned char>(text[i]);
      return;
    }
    unsigned char* entry =
        room(1 + alignof(wchar_t) + (length + 1) * sizeof(wchar_t));
    entry[0] = kWide;
    std::wmemcpy(wideText(entry), text, length + 1);
  }

  // Text k with its zero, and its length; valid until the next call.
  const wchar_t* at(std::size_t k, std::size_t& length) {
    const unsigned char* entry = entries[k];
    if (entry[0] == kWide) {
      length = std::wcslen(wideText(entry));
      return wideText(entry);
    }
    length = std::strlen(reinterpret_cast<const char*>(entry + 1));
    widened.assign(entry + 1, entry + length + 2);
    return widened.data();
  }

  // A wide entry always has a character past a byte's range.
  bool emptyAt(std::size_t k) const {
    return entries[k][0] == 0 && entries[k][1] == 0;
  }

 private:
  static constexpr unsigned char kNarrow = 0, kWide = 1;
  static constexpr std::size_t kBlock = std::size_t(1) << 20;

  static unsigned long unit(wchar_t c) {
    return static_cast<unsigned long>(c) &
           (sizeof(wchar_t) < 4 ? 0xFFFFUL : ~0UL);
  }
#if defined(__SSE2__)
  // Eight characters as 16-bit units; a 32-bit one past a byte's range
  // stays past it (saturated), and only a zero becomes zero.
  static __m128i eightUnits(const wchar_t* text) {
    const __m128i* from = reinterpret_cast<const __m128i*>(text);
    if (sizeof(wchar_t) == 2) return _mm_loadu_si128(from);
    return _mm_packs_epi32(_mm_loadu_si128(from), _mm_loadu_si128(from + 1));
  }
  static __m128i highByte() { return _mm_set1_epi16(static_cast<short>(0xFF00)); }
#endif

  unsigned char* room(std::size_t bytes) {
    if (left < bytes) {
      left = std::max(kBlock, bytes);
      blocks.emplace_back(new unsigned char[left]);
      next = blocks.back().get();
    }
    entries.push_back(next);
    next += bytes;
    left -= bytes;
    return next - bytes;
  }

  // A wide entry's characters start past its tag, aligned.
  static wchar_t* wideText(const unsigned char* entry) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(entry + 1);
    const std::uintptr_t align = alignof(wchar_t);
    return reinterpret_cast<wchar_t*>((at + align - 1) / align * align);
  }

  // Entries: a tag byte (wide or not), the text, its zero. Blocks stay.
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  unsigned char* next = nullptr;
  std::size_t left = 0;
  std::vector<const unsigned char*> entries;
  std::vector<wchar_t> widened;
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

  // A text that filled the buffer is asked for again, whole, by its tuple.
  const wchar_t* wholeText(int* tuple, std::size_t& length,
                           const char* context) {
    buffer[kTextBuffer - 1] = L'\0';
    length = KeptTexts::measure(buffer, kTextBuffer, narrow);
    if (length < kTextBuffer - 1) return buffer;
    const wchar_t* text =
        whole.readValue(api, handle, tuple, kTextBuffer, context, "A value");
    length = KeptTexts::measure(text, std::wcslen(text) + 1, narrow);
    return text;
  }
  // Keeps the value the engine just put in record (and buffer) as value k.
  void keepValue(std::size_t k, int* tuple, const char* context) {
    if (valueKind == Numbers) numbers[k] = record.Double;
    if (valueKind == Integers) integers[k] = record.Int;
    if (valueKind != Texts) return;
    std::size_t length = 0;
    const wchar_t* text = wholeText(tuple, length, context);
    texts.add(text, length, narrow);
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
  bool narrow = false;  // the text wholeText measured last fits in bytes
  WholeText whole;
  // The value last read or to assign, and room for its text.
  tagTavikValueW record;
  wchar_t buffer[kTextBuffer];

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
