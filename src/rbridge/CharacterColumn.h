// The character column of a data frame being written: R strings are
// converted from the encoding R declares for them, as keys (each distinct
// label or factor level in use once, its wide text kept for the transfer),
// or cell by cell into one buffer (values).
#ifndef TAVIK4R_RBRIDGE_CHARACTERCOLUMN_H
#define TAVIK4R_RBRIDGE_CHARACTERCOLUMN_H

#include <Rcpp.h>

#include <deque>
#include <string>
#include <vector>

#include "model/FlatMap.h"
#include "model/IKeyedText.h"
#include "rbridge/IColumn.h"

namespace R {

template <typename V>
class Column;

template <>
class Column<Rcpp::CharacterVector> : public IColumn, public Tavik::IKeyedText {
 public:
  Column(const std::string& name, int index);
  ~Column() override {}

  void getValue(Rcpp::DataFrame& frame, int row, Tavik::Value& value) override;
  void checkValue(Rcpp::DataFrame& frame, int row) override;

  // Keys for writing: a factor's code, or one key per distinct R string.
  // keyFrame makes the column of frame the one keyed.
  void keyFrame(Rcpp::DataFrame& frame);
  int keyOf(int row) override;
  int keyCount() const override;
  const wchar_t* textOfKey(int key) override;
  const int* codes() override { return factorCodes ? codes_ : nullptr; }

  std::string name;
  int index;

 private:
  // Writing to the engine.
  void prepare(SEXP frame, SEXP column);
  void decode(SEXP charsxp, R_xlen_t row, std::wstring& into);
  const wchar_t* textOf(SEXP charsxp, R_xlen_t row);
  const wchar_t* cellText(SEXP charsxp, R_xlen_t row);
  void locate(Rcpp::DataFrame& frame, int row);
  [[noreturn]] void refuseText(R_xlen_t row, const char* why,
                               const char* problem) const;

  SEXP source = nullptr;
  // The frame source came from: within one transfer its columns stay.
  SEXP sourceFrame = nullptr;
  std::string sourceName;
  Rcpp::RObject readable;
  const SEXP* cells = nullptr;
  const int* codes_ = nullptr;
  R_xlen_t readableLength = 0;
  bool factorCodes = false;
  bool nativeUtf8 = false;
  Rcpp::RObject levels;
  const SEXP* levelCells = nullptr;
  std::vector<const wchar_t*> levelText;
  Tavik::FlatMap<SEXP, const wchar_t*> textByCharsxp;
  SEXP lastCharsxp = nullptr;
  const wchar_t* lastText = nullptr;
  SEXP converting = nullptr;
  // Deque elements never move, so the addresses handed out stay valid.
  std::deque<std::wstring> texts;
  std::wstring wide;
  std::vector<wchar_t> cell;
  SEXP lastCellCharsxp = nullptr;
  // Keys of a character column: the R string of each key, the first row
  // it was met in (for messages), and the key of each R string.
  std::vector<SEXP> keyStrings;
  std::vector<R_xlen_t> keyRows;
  Tavik::FlatMap<SEXP, int> keyByCharsxp;
  SEXP lastKeyCharsxp = nullptr;
  int lastKey = 0;
};

}  // namespace R

#endif
