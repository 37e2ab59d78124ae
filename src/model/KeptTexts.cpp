/*
 * Keeps a growing list of wide-character texts in large byte blocks. A text whose characters all
 * fit in a byte is stored one byte per character; any other is stored as aligned wide characters.
 * Each entry starts with a tag byte. add copies texts into space that room hands out, and at reads
 * them back as wide text.
 */
#include "model/KeptTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace Tavik {

namespace {

const std::size_t kBlock = std::size_t(1) << 20;
const unsigned char kNarrow = 0, kWide = 1;

// Where a wide entry's characters start: past its tag, aligned.
const unsigned char* wideStart(const unsigned char* entry) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(entry + 1);
  const std::uintptr_t align = alignof(wchar_t);
  return reinterpret_cast<const unsigned char*>((at + align - 1) / align *
                                                align);
}

}  // namespace

unsigned char* KeptTexts::room(std::size_t bytes) {
  // When the current block lacks room, a fresh block is taken and the old block's tail stays
  // unused. A request larger than kBlock gets a block of exactly its size.
  if (left < bytes) {
    left = std::max(kBlock, bytes);
    blocks.emplace_back(new unsigned char[left]);
    next = blocks.back().get();
  }
  unsigned char* at = next;
  next += bytes;
  left -= bytes;
  return at;
}

void KeptTexts::add(const wchar_t* text, std::size_t length) {
  // One pass to learn whether every character fits in a byte: a loop the
  // compiler vectorises, unlike one that stops at the first wide one.
  wchar_t all = 0;
  for (std::size_t i = 0; i < length; ++i) all |= text[i];
  // The OR of all characters is at most 0xFF only when each character is. For example, "abc" is
  // kept as 5 bytes: the tag, a, b, c, then a zero.
  if (static_cast<unsigned long>(all) <= 0xFF) {
    unsigned char* entry = room(length + 2);
    entry[0] = kNarrow;
    for (std::size_t i = 0; i < length; ++i)
      entry[i + 1] = static_cast<unsigned char>(text[i]);
    entry[length + 1] = 0;
    entries.push_back(entry);
    return;
  }
  const std::size_t bytes = (length + 1) * sizeof(wchar_t);
  // Aligning the text pads at most alignof(wchar_t) - 1 bytes past the tag, so this size always
  // holds the text and its zero.
  unsigned char* entry = room(1 + alignof(wchar_t) + bytes);
  entry[0] = kWide;
  wchar_t* start =
      reinterpret_cast<wchar_t*>(const_cast<unsigned char*>(wideStart(entry)));
  std::wmemcpy(start, text, length);
  start[length] = L'\0';
  entries.push_back(entry);
}

const wchar_t* KeptTexts::at(std::size_t k) {
  const unsigned char* entry = entries[k];
  if (entry[0] == kWide)
    return reinterpret_cast<const wchar_t*>(wideStart(entry));
  const std::size_t length =
      std::strlen(reinterpret_cast<const char*>(entry + 1));
  // Narrow texts are widened into one shared buffer, so a returned pointer lasts only until the
  // next call that reads a narrow entry.
  widened.resize(length + 1);
  for (std::size_t i = 0; i <= length; ++i) widened[i] = entry[i + 1];
  return widened.data();
}

void KeptTexts::clear() {
  // Freeing the blocks makes pointers that at returned for wide entries invalid.
  blocks.clear();
  next = nullptr;
  left = 0;
  entries.clear();
}

}  // namespace Tavik
