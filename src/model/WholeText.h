// Texts read from the engine whole: it cuts a text to the buffer given, so
// one that filled it is read again with larger buffers until it fits.
#ifndef TAVIK4R_MODEL_WHOLETEXT_H
#define TAVIK4R_MODEL_WHOLETEXT_H

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/ITavik.h"
#include "engine/TavikException.h"

namespace Tavik {

// True when the engine left no room after the text, so it may be cut.
inline bool filledToEnd(const wchar_t* buffer, int capacity) {
  return capacity <= 1 ||
         std::wmemchr(buffer, L'\0', static_cast<std::size_t>(capacity - 1)) ==
             nullptr;
}

// Offered again before every call: an engine may write the length back.
template <typename Record>
inline void offerBuffer(Record& record, wchar_t* buffer, int size) {
  record.Length = size;
  record.String = buffer;
}

class WholeText {
 public:
  // Calls call(record) with ever larger buffers, sized at once by a length
  // the engine writes back, until the text fits; valid until the next read.
  template <typename Record, typename Call>
  const wchar_t* read(Record& record, Call call, int firstCapacity,
                      const std::string& context,
                      const std::shared_ptr<ITavik>& api,
                      const std::string& what) {
    long capacity = static_cast<long>(firstCapacity) * 4;
    for (;;) {
      if (capacity > kLargest) capacity = kLargest;
      buffer.assign(static_cast<std::size_t>(capacity), L'\0');
      offerBuffer(record, buffer.data(), static_cast<int>(capacity));
      if (!call(record)) throw TavikException(context, api);
      const int reported = record.Length;
      buffer.back() = L'\0';
      if (!filledToEnd(buffer.data(), static_cast<int>(capacity)))
        return buffer.data();
      if (capacity == kLargest)
        throw TavikException(what + " is too long to be read whole");
      capacity = reported > capacity && reported < kLargest ? reported + 1L
                                                            : capacity * 4;
    }
  }

  // A name or label, asked for again whole only when it filled buffer.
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
    return WholeText().read(record, call, capacity, context, api, what());
  }

  // A value read again by its tuple (null: a scalar's).
  const wchar_t* readValue(const std::shared_ptr<ITavik>& api, int handle,
                           int* tuple, int firstCapacity,
                           const std::string& context,
                           const std::string& what) {
    tagTavikValueW record;
    return read(
        record,
        [&](tagTavikValueW& longer) {
          return api->ValueRetrieveW(handle, tuple, &longer);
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
