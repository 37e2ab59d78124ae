// What the text columns of a data frame share when read for a write: R
// strings turned into the engine's wide text from the encoding R declares
// for each, and the error that names the cell that can't be.
#ifndef TAVIK4R_RBRIDGE_TEXTSOURCE_H
#define TAVIK4R_RBRIDGE_TEXTSOURCE_H

#include <Rcpp.h>

#include <deque>
#include <string>
#include <vector>

#include "rbridge/CellSource.h"

namespace R {

class TextSource : public CellSource {
 protected:
  TextSource(SEXP frame, int index);

  // Converts charsxp into into: null, or why it can't ("bytes", "utf8",
  // "native", the fault's problem).
  const char* decode(SEXP charsxp, std::wstring& into) const;
  [[noreturn]] void refuse(R_xlen_t row, const char* problem) const;
  // A copy of text whose address stays for the transfer.
  const wchar_t* keep(const std::wstring& text);
  // The batch of texts made so far, rows of it, into batch.
  void giveTexts(int first, int rows, Tavik::WriteBatch& batch) const;

  int index;
  bool nativeUtf8;
  std::wstring wide;
  // The texts of a Texts batch and their lengths.
  std::vector<const wchar_t*> texts;
  std::vector<int> lengths;

 private:
  std::string name;
  // Deque elements never move, so the addresses handed out stay valid.
  std::deque<std::wstring> kept;
};

extern const wchar_t kMissingText[];

}  // namespace R

#endif
