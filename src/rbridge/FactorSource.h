// A factor column read for a write: its codes are the keys (a missing code
// has a key of its own), and each level is converted once, when a row
// first uses it.
#ifndef TAVIK4R_RBRIDGE_FACTORSOURCE_H
#define TAVIK4R_RBRIDGE_FACTORSOURCE_H

#include <Rcpp.h>

#include <vector>

#include "rbridge/TextSource.h"

namespace R {

class FactorSource : public TextSource {
 public:
  FactorSource(SEXP frame, int index, SEXP factor);
  void fetch(Tavik::CellForm form, int first, int rows,
             Tavik::WriteBatch& batch) override;
  const wchar_t* keyText(int key) override;

  // Whether column is a factor whose text is its levels (as.character
  // would only index them).
  static bool isPlain(SEXP column);

 private:
  // The level of a code, converted; null, with problem set, when it can't.
  const wchar_t* levelOf(int code, const char*& problem);

  Rcpp::RObject readable;
  Rcpp::RObject levels;
  const int* codes = nullptr;
  const SEXP* levelStrings = nullptr;
  int levelCount = 0;
  std::vector<const wchar_t*> levelTexts;
  std::vector<int> levelLengths;
  std::vector<int> keys;
};

}  // namespace R

#endif
