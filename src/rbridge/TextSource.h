// What the text columns of a data frame share when read for a write: R
// strings turned into the engine's wide text from the encoding R declares
// for each, and the error that names the cell that can't be.
#ifndef TAVIK4R_RBRIDGE_TEXTSOURCE_H
#define TAVIK4R_RBRIDGE_TEXTSOURCE_H

#include <Rcpp.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "rbridge/CellSource.h"

namespace R {

const wchar_t kMissingText[] = L"NA";

class TextSource : public CellSource {
 protected:
  TextSource(SEXP frame, int index) : nativeUtf8(localeIsUtf8()), index(index) {
    SEXP names = Rf_getAttrib(frame, R_NamesSymbol);
    if (TYPEOF(names) == STRSXP && index < Rf_xlength(names))
      name = CHAR(STRING_ELT(names, index));
  }

  // Converts charsxp into into: null, or why it can't ("bytes", "utf8",
  // "native", the fault's problem).
  const char* decode(SEXP charsxp, std::wstring& into) const {
    const char* bytes = CHAR(charsxp);
    const std::size_t length = static_cast<std::size_t>(LENGTH(charsxp));
    const cetype_t encoding = Rf_getCharCE(charsxp);
    if (encoding == CE_BYTES && !isAscii(bytes, length)) return "bytes";
    if (encoding == CE_LATIN1) {
      // Latin-1 bytes are the first 256 code points.
      into.resize(length);
      for (std::size_t i = 0; i < length; ++i)
        into[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
      return nullptr;
    }
    if (encoding == CE_UTF8 || nativeUtf8 || isAscii(bytes, length))
      return utf8ToWide(bytes, length, into) ? nullptr : "utf8";
    try {
      into = a2w(std::string(bytes, length));
    } catch (const std::runtime_error&) {
      return "native";
    }
    return nullptr;
  }

  [[noreturn]] void refuse(R_xlen_t row, const char* problem) const {
    std::string column = "column " + std::to_string(index + 1);
    if (!name.empty()) column += " (" + name + ")";
    const std::string why = problem;
    Tavik::TavikFault fault(Tavik::TavikFault::Text);
    fault.row = static_cast<long>(row);
    fault.column = index;
    fault.problem = problem;
    throw Tavik::TavikException(
        "Can't convert the text in row " + std::to_string(row + 1) + " of " +
            column + ": " +
            (why == "bytes"  ? "it is marked as bytes, which R can't translate"
             : why == "utf8" ? "it is not valid UTF-8"
                             : "it is not valid in the native encoding"),
        fault);
  }

  // A copy of text whose address stays for the transfer.
  const wchar_t* keep(const std::wstring& text) {
    kept.push_back(text);
    return kept.back().c_str();
  }

  // The texts made so far, rows of them, into batch.
  void giveTexts(int rows, Tavik::WriteBatch& batch) const {
    batch.rows = rows;
    batch.texts = texts.data();
    batch.lengths = lengths.data();
  }

  bool nativeUtf8;
  std::wstring wide;
  // The texts of a Texts batch and their lengths.
  std::vector<const wchar_t*> texts;
  std::vector<int> lengths;

 private:
  static bool isAscii(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
      if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
  }

  int index;
  std::string name;
  // Deque elements never move, so the addresses handed out stay valid.
  std::deque<std::wstring> kept;
};

// The source of a factor column whose text is its levels (as.character
// would only index them); null for any other column.
std::unique_ptr<CellSource> makeFactorSource(SEXP frame, int index,
                                             SEXP column);

}  // namespace R

#endif
