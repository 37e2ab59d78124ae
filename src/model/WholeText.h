// Texts read from the engine whole. The engine cuts a text to the buffer it
// is given, so a buffer filled to its end may hold only the start of the
// text: such a text is read again with ever larger buffers until it ends
// before the buffer does.
#ifndef TAVIK4R_MODEL_WHOLETEXT_H
#define TAVIK4R_MODEL_WHOLETEXT_H

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/ITavik.h"
#include "engine/TavikException.h"

namespace Tavik {

// True when the engine left no room after the text in a buffer of
// capacity wide characters (the zero included), so the text may be cut.
inline bool filledToEnd(const wchar_t* buffer, int capacity) {
  return capacity <= 1 ||
         std::wmemchr(buffer, L'\0', static_cast<std::size_t>(capacity - 1)) ==
             nullptr;
}

// An engine may write the text's length back into the record, so the
// buffer is offered at full size before every call.
template <typename Record>
inline void offerBuffer(Record& record, wchar_t* buffer, int size) {
  record.Length = size;
  record.String = buffer;
}

class WholeText {
 public:
  // Calls read(capacity, buffer), which asks the engine for the text into a
  // buffer of that capacity and returns the engine's result, with buffers
  // larger than firstCapacity until the text fits; reportedLength, when the
  // engine writes a text's length back, sizes the next buffer at once. The
  // text lives in this reader until its next read. A failure is raised as
  // a TavikException: the engine's refusal with context, a text too long
  // naming what it is ("A label of set Plants").
  template <typename Read>
  const wchar_t* read(Read read, int firstCapacity, const std::string& context,
                      const std::shared_ptr<ITavik>& api,
                      const std::string& what) {
    long capacity = static_cast<long>(firstCapacity) * 4;
    for (;;) {
      if (capacity > kLargest) capacity = kLargest;
      buffer.assign(static_cast<std::size_t>(capacity), L'\0');
      int reported = static_cast<int>(capacity);
      if (!read(reported, buffer.data())) throw TavikException(context, api);
      buffer.back() = L'\0';
      if (!filledToEnd(buffer.data(), static_cast<int>(capacity)))
        return buffer.data();
      if (capacity == kLargest)
        throw TavikException(what + " is too long to be read whole");
      long next = capacity * 4;
      if (reported > capacity && reported < kLargest) next = reported + 1L;
      capacity = next;
    }
  }

  // A text the engine hands over in a string record (names, labels):
  // call(record) asks for it. It is read into buffer, of capacity wide
  // characters, and read again whole only when it filled it; what() names
  // it should it be too long.
  template <typename Call, typename What>
  static std::wstring readString(Call call, wchar_t* buffer, int capacity,
                                 const std::string& context,
                                 const std::shared_ptr<ITavik>& api,
                                 What what) {
    tagTavikStringW record;
    offerBuffer(record, buffer, capacity);
    if (!call(record)) throw TavikException(context, api);
    buffer[capacity - 1] = L'\0';
    if (!filledToEnd(buffer, capacity)) return std::wstring(buffer);
    WholeText whole;
    return std::wstring(whole.read(
        [&](int& length, wchar_t* text) {
          offerBuffer(record, text, length);
          const int ok = call(record);
          length = record.Length;
          return ok != 0;
        },
        capacity, context, api, what()));
  }

  // A value read again by its tuple (null: a scalar's).
  const wchar_t* readValue(const std::shared_ptr<ITavik>& api, int handle,
                           int* tuple, int firstCapacity,
                           const std::string& context,
                           const std::string& what) {
    return read(
        [&](int& capacity, wchar_t* text) {
          tagTavikValueW longer;
          offerBuffer(longer, text, capacity);
          const int ok = api->ValueRetrieveW(handle, tuple, &longer);
          capacity = longer.Length;
          return ok != 0;
        },
        firstCapacity, context, api, what);
  }

  // The longest text read whole, in wide characters with the zero.
  static constexpr long kLargest = 1L << 28;

 private:
  std::vector<wchar_t> buffer;
};

}  // namespace Tavik

#endif
