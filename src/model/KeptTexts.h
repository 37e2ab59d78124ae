// The texts of a safety copy, kept exactly and compactly: a text whose
// characters all fit in a byte is kept a byte a character, any other as
// wide characters. A copy of ten million texts is then a quarter of the
// memory, most of whose cost was the fresh pages themselves.
#ifndef TAVIK4R_MODEL_KEPTTEXTS_H
#define TAVIK4R_MODEL_KEPTTEXTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace Tavik {

class KeptTexts {
 public:
  void reserve(std::size_t n) { entries.reserve(n); }

  // Keeps text (length characters, no zero among them) as the next one.
  void add(const wchar_t* text, std::size_t length) {
    // One pass to learn whether every character fits in a byte: a loop the
    // compiler vectorises, unlike one that stops at the first wide one.
    wchar_t all = 0;
    for (std::size_t i = 0; i < length; ++i) all |= text[i];
    if (static_cast<unsigned long>(all) <= 0xFF) {
      unsigned char* entry = room(length + 2);
      entry[0] = kNarrow;
      for (std::size_t i = 0; i < length; ++i)
        entry[i + 1] = static_cast<unsigned char>(text[i]);
      entry[length + 1] = 0;
      return;
    }
    unsigned char* entry =
        room(1 + alignof(wchar_t) + (length + 1) * sizeof(wchar_t));
    entry[0] = kWide;
    std::wmemcpy(wideText(entry), text, length);
    wideText(entry)[length] = L'\0';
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

  // The next entry's bytes, in the last block or a fresh one.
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

  // Where a wide entry's characters start: past its tag, aligned.
  static wchar_t* wideText(const unsigned char* entry) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(entry + 1);
    const std::uintptr_t align = alignof(wchar_t);
    return reinterpret_cast<wchar_t*>((at + align - 1) / align * align);
  }

  // Each entry: a byte that says whether the text is wide, then the text
  // and its zero (wide ones aligned). Blocks never move.
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  unsigned char* next = nullptr;
  std::size_t left = 0;
  std::vector<const unsigned char*> entries;
  std::vector<wchar_t> widened;
};

}  // namespace Tavik

#endif
