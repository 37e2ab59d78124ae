// A factor column read for a write: its codes are the keys (a missing code
// has a key of its own), and each level is converted once, when a row
// first uses it.
#include <string>
#include <vector>

#include "rbridge/RGuard.h"
#include "rbridge/TextSource.h"

namespace R {

namespace {

class FactorSource : public TextSource {
 public:
  FactorSource(SEXP frame, int index, SEXP factor)
      : TextSource(frame, index),
        readable(factor),
        levels(Rf_getAttrib(factor, R_LevelsSymbol)) {
    guardRVoid([&] {
      codes = INTEGER(factor);
      levelStrings = STRING_PTR_RO(levels);
    });
    levelCount = static_cast<int>(Rf_xlength(levels));
    levelTexts.assign(static_cast<std::size_t>(levelCount), nullptr);
    levelLengths.assign(static_cast<std::size_t>(levelCount), 0);
    cells = Rf_xlength(factor);
  }

  void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) override {
    const int rows = batch.rows;
    const std::size_t count = static_cast<std::size_t>(rows);
    const int* code = codes + batch.first;
    if (form == Tavik::CellForm::Keys) {
      // A key is the code less one; a missing code has the key after the
      // last level's (NA less one wraps round to above every level).
      keys.resize(count);
      const unsigned int last = static_cast<unsigned int>(levelCount);
      for (std::size_t i = 0; i < count; ++i) {
        const unsigned int key = static_cast<unsigned int>(code[i]) - 1u;
        keys[i] = static_cast<int>(key < last ? key : last);
      }
      batch.keys = keys.data();
      return;
    }
    if (form != Tavik::CellForm::Texts && form != Tavik::CellForm::TextChecks)
      refuseForm(form);
    texts.resize(count);
    lengths.resize(count);
    int done = 0;
    for (; done < rows; ++done) {
      const char* problem = nullptr;
      const wchar_t* text = levelOf(code[done], problem);
      if (text == nullptr) {
        if (done == 0) refuse(batch.first, problem);
        break;
      }
      texts[static_cast<std::size_t>(done)] = text;
      lengths[static_cast<std::size_t>(done)] =
          text == kMissingText
              ? 2
              : levelLengths[static_cast<std::size_t>(code[done] - 1)];
    }
    giveTexts(done, batch);
  }

  // A level that can't be converted is reported with the first row that
  // uses it.
  const wchar_t* keyText(int key) override {
    const char* problem = nullptr;
    const wchar_t* text = levelOf(key + 1, problem);
    if (text != nullptr) return text;
    R_xlen_t row = 0;
    while (row < cells && codes[row] != key + 1) ++row;
    refuse(row, problem);
  }

 private:
  // The level of a code, converted; null, with problem set, when it can't.
  const wchar_t* levelOf(int code, const char*& problem) {
    if (code < 1 || code > levelCount) return kMissingText;
    const std::size_t k = static_cast<std::size_t>(code - 1);
    if (levelTexts[k] == nullptr) {
      problem = decode(levelStrings[k], wide);
      if (problem != nullptr) return nullptr;
      levelTexts[k] = keep(wide);
      levelLengths[k] = static_cast<int>(wide.size());
    }
    return levelTexts[k];
  }

  Rcpp::RObject readable;
  Rcpp::RObject levels;
  const int* codes = nullptr;
  const SEXP* levelStrings = nullptr;
  int levelCount = 0;
  std::vector<const wchar_t*> levelTexts;
  std::vector<int> levelLengths;
  std::vector<int> keys;
};

}  // namespace

std::unique_ptr<CellSource> makeFactorSource(SEXP frame, int index,
                                             SEXP column) {
  if (TYPEOF(column) != INTSXP || !Rf_isFactor(column)) return nullptr;
  SEXP levels = Rf_getAttrib(column, R_LevelsSymbol);
  if (TYPEOF(levels) != STRSXP) return nullptr;
  SEXP classes = Rf_getAttrib(column, R_ClassSymbol);
  const R_xlen_t n = Rf_xlength(classes);
  const std::string last = CHAR(STRING_ELT(classes, n - 1));
  const bool plain =
      n == 1 ? last == "factor"
             : n == 2 && last == "factor" &&
                   std::string(CHAR(STRING_ELT(classes, 0))) == "ordered";
  if (!plain) return nullptr;
  return std::unique_ptr<CellSource>(new FactorSource(frame, index, column));
}

}  // namespace R
