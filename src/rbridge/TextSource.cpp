#include "rbridge/TextSource.h"

#include <stdexcept>
#include <string>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"

namespace R {

const wchar_t kMissingText[] = L"NA";

namespace {

bool isAscii(const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  return true;
}

const char* reasonOf(const std::string& problem) {
  if (problem == "bytes")
    return "it is marked as bytes, which R can't translate";
  if (problem == "utf8") return "it is not valid UTF-8";
  return "it is not valid in the native encoding";
}

}  // namespace

TextSource::TextSource(SEXP frame, int index)
    : index(index), nativeUtf8(localeIsUtf8()) {
  SEXP names = Rf_getAttrib(frame, R_NamesSymbol);
  if (TYPEOF(names) == STRSXP && index < Rf_xlength(names))
    name = CHAR(STRING_ELT(names, index));
}

const char* TextSource::decode(SEXP charsxp, std::wstring& into) const {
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

void TextSource::refuse(R_xlen_t row, const char* problem) const {
  std::string column = "column " + std::to_string(index + 1);
  if (!name.empty()) column += " (" + name + ")";
  Tavik::TavikFault fault(Tavik::TavikFault::Text);
  fault.row = static_cast<long>(row);
  fault.column = index;
  fault.problem = problem;
  throw Tavik::TavikException("Can't convert the text in row " +
                                  std::to_string(row + 1) + " of " + column +
                                  ": " + reasonOf(problem),
                              fault);
}

const wchar_t* TextSource::keep(const std::wstring& text) {
  kept.push_back(text);
  return kept.back().c_str();
}

void TextSource::giveTexts(int first, int rows,
                           Tavik::WriteBatch& batch) const {
  batch = Tavik::WriteBatch();
  batch.first = first;
  batch.rows = rows;
  batch.texts = texts.data();
  batch.lengths = lengths.data();
}

}  // namespace R
