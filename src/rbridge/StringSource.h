// A character column read for a write: labels as keys (one per distinct R
// string, each converted once), text values converted a batch at a time
// into one buffer, as they are mostly distinct and used once.
#ifndef TAVIK4R_RBRIDGE_STRINGSOURCE_H
#define TAVIK4R_RBRIDGE_STRINGSOURCE_H

#include <Rcpp.h>

#include <vector>

#include "model/FlatMap.h"
#include "rbridge/TextSource.h"

namespace R {

class StringSource : public TextSource {
 public:
  // strings: the column, or what as.character made of it.
  StringSource(SEXP frame, int index, SEXP strings);
  void fetch(Tavik::CellForm form, int first, int rows,
             Tavik::WriteBatch& batch) override;
  const wchar_t* keyText(int key) override;

 private:
  void fetchKeys(int first, int rows, Tavik::WriteBatch& batch);
  int fetchTexts(int first, int rows);
  int checkTexts(int first, int rows);
  // Converts charsxp to the end of chars; null, or why it can't.
  const char* append(SEXP charsxp, std::size_t& used, std::size_t& offset,
                     int& length);
  bool isUtf8Text(SEXP charsxp) const {
    const cetype_t encoding = Rf_getCharCE(charsxp);
    return encoding == CE_UTF8 || (encoding == CE_NATIVE && nativeUtf8);
  }

  Rcpp::RObject readable;
  const SEXP* strings = nullptr;

  // Keys: the R string of each, the first row it was met in (for
  // messages), its text once converted, and the key of each R string.
  std::vector<int> keys;
  std::vector<SEXP> keyStrings;
  std::vector<R_xlen_t> keyRows;
  std::vector<const wchar_t*> keyTexts;
  Tavik::FlatMap<SEXP, int> keyByCharsxp;
  SEXP lastKeyCharsxp = nullptr;
  int lastKey = 0;

  // Texts: the batch's converted texts one after the other.
  std::vector<wchar_t> chars;
  std::vector<std::size_t> offsets;
  SEXP lastChecked = nullptr;
};

}  // namespace R

#endif
