// The texts of a safety copy, kept exactly and compactly: a text whose
// characters all fit in a byte is kept a byte a character, any other as
// wide characters. A copy of ten million texts is then a quarter of the
// memory, most of whose cost was the fresh pages themselves.
#ifndef TAVIK4R_MODEL_KEPTTEXTS_H
#define TAVIK4R_MODEL_KEPTTEXTS_H

#include <cstddef>
#include <memory>
#include <vector>

namespace Tavik {

class KeptTexts {
 public:
  void reserve(std::size_t n) { entries.reserve(n); }
  // Keeps text (length characters, no zero among them) as the next one.
  void add(const wchar_t* text, std::size_t length);
  // Text k with its zero; valid until the next call of at().
  const wchar_t* at(std::size_t k);
  // A wide entry always has a character past a byte's range.
  bool emptyAt(std::size_t k) const {
    return entries[k][0] == 0 && entries[k][1] == 0;
  }
  void clear();

 private:
  unsigned char* room(std::size_t bytes);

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
