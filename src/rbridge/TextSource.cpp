// Text columns for a write: R strings to wide text by their encoding.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/FlatMap.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"
#include "rbridge/WriteTable.h"

// A macro: a function that only prefetches is dropped as having no effect.
#define PREFETCH_STRING(charsxp)                                 \
  do {                                                           \
    const char* string = reinterpret_cast<const char*>(charsxp); \
    __builtin_prefetch(string);                                  \
    __builtin_prefetch(string + 64);                             \
  } while (false)

namespace R {

namespace {

const wchar_t kMissingText[] = L"NA";
// R strings are mostly not in the cache: those some rows ahead are fetched.
const int kAhead = 8;

class TextSource : public CellSource {
 protected:
  TextSource(SEXP frame, int index) : nativeUtf8(localeIsUtf8()), index(index) {
    SEXP names = Rf_getAttrib(frame, R_NamesSymbol);
    if (TYPEOF(names) == STRSXP && index < Rf_xlength(names))
      name = CHAR(STRING_ELT(names, index));
  }

  // Converts charsxp into into: null, or why not (the fault's problem).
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

// A character column: a key per distinct R string, texts a batch at a time.
class StringSource : public TextSource {
 public:
  // column: the column, or what as.character made of it.
  StringSource(SEXP frame, int index, SEXP column)
      : TextSource(frame, index), readable(column) {
    // A deferred string vector makes its strings on first access: may raise.
    guardRVoid([&] { strings = STRING_PTR_RO(column); });
    cells = Rf_xlength(column);
  }

  void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) override {
    if (form == Tavik::CellForm::Keys) {
      fetchKeys(batch);
    } else if (form == Tavik::CellForm::Texts) {
      batch.rows = fetchTexts(batch.first, batch.rows);
      batch.texts = texts.data();
      batch.lengths = lengths.data();
    } else if (form == Tavik::CellForm::TextChecks) {
      batch.rows = checkTexts(batch.first, batch.rows);
    } else {
      refuseForm(form);
    }
  }

  const wchar_t* keyText(int key) override {
    const std::size_t k = static_cast<std::size_t>(key);
    if (keyTexts[k] != nullptr) return keyTexts[k];
    if (keyStrings[k] == NA_STRING) return keyTexts[k] = kMissingText;
    if (const char* problem = decode(keyStrings[k], wide))
      refuse(keyRows[k], problem);
    return keyTexts[k] = keep(wide);
  }

 private:
  bool isUtf8Text(SEXP charsxp) const {
    const cetype_t encoding = Rf_getCharCE(charsxp);
    return encoding == CE_UTF8 || (encoding == CE_NATIVE && nativeUtf8);
  }

  // One key per distinct R string, numbered as met.
  void fetchKeys(Tavik::WriteBatch& batch) {
    const int first = batch.first;
    const int rows = batch.rows;
    keys.resize(static_cast<std::size_t>(rows));
    const SEXP* cell = strings + first;
    for (int i = 0; i < rows; ++i) {
      const SEXP charsxp = cell[i];
      // Rows often repeat the previous label (data sorted by a dimension).
      if (charsxp != lastKeyCharsxp) {
        const int* known = keyByCharsxp.find(charsxp);
        if (known != nullptr) {
          lastKey = *known;
        } else {
          lastKey = static_cast<int>(keyStrings.size());
          keyStrings.push_back(charsxp);
          keyRows.push_back(first + i);
          keyTexts.push_back(nullptr);
          keyByCharsxp.insert(charsxp, lastKey);
        }
        lastKeyCharsxp = charsxp;
      }
      keys[static_cast<std::size_t>(i)] = lastKey;
    }
    batch.keys = keys.data();
  }

  // Converts charsxp to the end of chars; null, or why it can't.
  const char* append(SEXP charsxp, std::size_t& used, std::size_t& offset,
                     int& length) {
    const wchar_t* text = kMissingText;
    std::size_t size = 2;
    const char* bytes = nullptr;
    if (charsxp != NA_STRING) {
      bytes = CHAR(charsxp);
      size = static_cast<std::size_t>(LENGTH(charsxp));
      if (!isUtf8Text(charsxp)) {
        if (const char* problem = decode(charsxp, wide)) return problem;
        text = wide.c_str();
        size = wide.size();
        bytes = nullptr;
      }
    }
    // UTF-8 has at least as many bytes as its text has characters.
    if (chars.size() < used + size + 1)
      chars.resize(std::max(used + size + 1, chars.size() * 2));
    wchar_t* to = chars.data() + used;
    std::size_t written = size;
    if (bytes != nullptr) {
      if (!utf8ToWide(bytes, size, to, written)) return "utf8";
    } else {
      std::memcpy(to, text, size * sizeof(wchar_t));
    }
    to[written] = L'\0';
    offset = used;
    length = static_cast<int>(written);
    used += written + 1;
    return nullptr;
  }

  int fetchTexts(int first, int rows) {
    const std::size_t count = static_cast<std::size_t>(rows);
    offsets.resize(count);
    lengths.resize(count);
    std::size_t used = 0;
    SEXP last = nullptr;
    const int ahead = std::max(0, rows - kAhead);
    int done = 0;
    for (; done < rows; ++done) {
      const std::size_t i = static_cast<std::size_t>(done);
      if (done < ahead) PREFETCH_STRING(strings[first + done + kAhead]);
      const SEXP charsxp = strings[first + done];
      if (charsxp == last) {
        offsets[i] = offsets[i - 1];
        lengths[i] = lengths[i - 1];
        continue;
      }
      if (const char* problem = append(charsxp, used, offsets[i], lengths[i])) {
        if (done == 0) refuse(first, problem);
        break;
      }
      last = charsxp;
    }
    texts.resize(count);
    for (std::size_t i = 0; i < static_cast<std::size_t>(done); ++i)
      texts[i] = chars.data() + offsets[i];
    return done;
  }

  // UTF-8 is only checked here, not converted.
  int checkTexts(int first, int rows) {
    const int ahead = std::max(0, rows - kAhead);
    int done = 0;
    for (; done < rows; ++done) {
      if (done < ahead) PREFETCH_STRING(strings[first + done + kAhead]);
      const SEXP charsxp = strings[first + done];
      if (charsxp == NA_STRING || charsxp == lastChecked) continue;
      const char* problem =
          isUtf8Text(charsxp)
              ? (isUtf8(CHAR(charsxp),
                        static_cast<std::size_t>(LENGTH(charsxp)))
                     ? nullptr
                     : "utf8")
              : decode(charsxp, wide);
      if (problem != nullptr) {
        if (done == 0) refuse(first, problem);
        break;
      }
      lastChecked = charsxp;
    }
    return done;
  }

  Rcpp::RObject readable;
  const SEXP* strings = nullptr;
  // Each key's R string, first row and text (once made); keys by string.
  std::vector<int> keys;
  std::vector<SEXP> keyStrings;
  std::vector<R_xlen_t> keyRows;
  std::vector<const wchar_t*> keyTexts;
  Tavik::FlatMap<SEXP, int> keyByCharsxp;
  SEXP lastKeyCharsxp = nullptr;
  int lastKey = 0;
  // The batch's converted texts one after the other.
  std::vector<wchar_t> chars;
  std::vector<std::size_t> offsets;
  SEXP lastChecked = nullptr;
};

// A factor column: its codes are the keys, each level converted once.
class FactorSource : public TextSource {
 public:
  FactorSource(SEXP frame, int index, SEXP factor)
      : TextSource(frame, index), readable(factor) {
    SEXP levels = Rf_getAttrib(factor, R_LevelsSymbol);
    guardRVoid([&] {
      codes = INTEGER(factor);
      levelStrings = STRING_PTR_RO(levels);
    });
    // One key per level, and the missing text's after them.
    levelCount = static_cast<unsigned int>(Rf_xlength(levels));
    keyTexts.assign(levelCount + 1, nullptr);
    keyTexts.back() = kMissingText;
    keyLengths.assign(levelCount + 1, 2);
    cells = Rf_xlength(factor);
  }

  void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) override {
    const int rows = batch.rows;
    const std::size_t count = static_cast<std::size_t>(rows);
    const int* code = codes + batch.first;
    if (form == Tavik::CellForm::Keys) {
      keys.resize(count);
      const unsigned int last = levelCount;
      for (std::size_t i = 0; i < count; ++i)
        keys[i] = static_cast<int>(keyOf(code[i], last));
      batch.keys = keys.data();
      return;
    }
    if (form != Tavik::CellForm::Texts && form != Tavik::CellForm::TextChecks)
      refuseForm(form);
    texts.resize(count);
    lengths.resize(count);
    int done = 0;
    for (; done < rows; ++done) {
      const unsigned int key = keyOf(code[done], levelCount);
      const char* problem = nullptr;
      const wchar_t* text = textOf(key, problem);
      if (text == nullptr) {
        if (done == 0) refuse(batch.first, problem);
        break;
      }
      texts[static_cast<std::size_t>(done)] = text;
      lengths[static_cast<std::size_t>(done)] = keyLengths[key];
    }
    batch.rows = done;
    batch.texts = texts.data();
    batch.lengths = lengths.data();
  }

  // A level that can't be converted is reported at the first row using it.
  const wchar_t* keyText(int key) override {
    const char* problem = nullptr;
    const wchar_t* text = textOf(static_cast<unsigned int>(key), problem);
    if (text != nullptr) return text;
    R_xlen_t row = 0;
    while (row < cells && codes[row] != key + 1) ++row;
    refuse(row, problem);
  }

 private:
  // The code less one; NA less one wraps round to the key after the last.
  static unsigned int keyOf(int code, unsigned int last) {
    const unsigned int key = static_cast<unsigned int>(code) - 1u;
    return key < last ? key : last;
  }

  // The text of a key, converted when first asked; null and problem if not.
  const wchar_t* textOf(unsigned int key, const char*& problem) {
    if (keyTexts[key] == nullptr) {
      problem = decode(levelStrings[key], wide);
      if (problem != nullptr) return nullptr;
      keyTexts[key] = keep(wide);
      keyLengths[key] = static_cast<int>(wide.size());
    }
    return keyTexts[key];
  }

  // The factor, which keeps its levels.
  Rcpp::RObject readable;
  const int* codes = nullptr;
  const SEXP* levelStrings = nullptr;
  unsigned int levelCount = 0;
  std::vector<const wchar_t*> keyTexts;
  std::vector<int> keyLengths;
  std::vector<int> keys;
};

// A factor whose text is its levels (as.character would only index them).
bool isPlainFactor(SEXP column) {
  if (TYPEOF(column) != INTSXP || !Rf_isFactor(column)) return false;
  SEXP levels = Rf_getAttrib(column, R_LevelsSymbol);
  if (TYPEOF(levels) != STRSXP) return false;
  SEXP classes = Rf_getAttrib(column, R_ClassSymbol);
  const R_xlen_t n = Rf_xlength(classes);
  const std::string last = CHAR(STRING_ELT(classes, n - 1));
  return n == 1 ? last == "factor"
                : n == 2 && last == "factor" &&
                      std::string(CHAR(STRING_ELT(classes, 0))) == "ordered";
}

}  // namespace

std::unique_ptr<CellSource> makeTextSource(SEXP frame, int index, SEXP column) {
  const int rtype = TYPEOF(column);
  if (rtype == STRSXP)
    return std::unique_ptr<CellSource>(new StringSource(frame, index, column));
  if (isPlainFactor(column))
    return std::unique_ptr<CellSource>(new FactorSource(frame, index, column));
  if (rtype != LGLSXP && rtype != INTSXP && rtype != REALSXP &&
      rtype != CPLXSXP && rtype != RAWSXP)
    throw Rcpp::not_compatible("not compatible with STRSXP");
  Rcpp::RObject strings = callInGlobalEnv("as.character", column);
  if (TYPEOF(strings) != STRSXP)
    throw Rcpp::not_compatible("not compatible with STRSXP");
  return std::unique_ptr<CellSource>(new StringSource(frame, index, strings));
}

}  // namespace R
