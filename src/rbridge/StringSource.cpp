// A character column read for a write: labels as keys (one per distinct R
// string, each converted once), text values converted a batch at a time
// into one buffer, as they are mostly distinct and used once.
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/FlatMap.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"
#include "rbridge/TextSource.h"

// A macro, not a function: the compiler drops a function that only
// prefetches, calls and all, as one without effects.
#define PREFETCH_STRING(charsxp)                                 \
  do {                                                           \
    const char* string = reinterpret_cast<const char*>(charsxp); \
    __builtin_prefetch(string);                                  \
    __builtin_prefetch(string + 64);                             \
  } while (false)

namespace R {

namespace {

// Each R string is an object of its own, mostly not in the cache: the
// strings some rows ahead are asked for while this row's is read.
const int kAhead = 8;

class StringSource : public TextSource {
 public:
  // column: the column, or what as.character made of it.
  StringSource(SEXP frame, int index, SEXP column)
      : TextSource(frame, index), readable(column) {
    // A deferred or compact string vector makes its strings on first
    // access, which may raise.
    guardRVoid([&] { strings = STRING_PTR_RO(column); });
    cells = Rf_xlength(column);
  }

  void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) override {
    switch (form) {
      case Tavik::CellForm::Keys:
        fetchKeys(batch);
        return;
      case Tavik::CellForm::Texts:
        giveTexts(fetchTexts(batch.first, batch.rows), batch);
        return;
      case Tavik::CellForm::TextChecks:
        batch.rows = checkTexts(batch.first, batch.rows);
        return;
      default:
        refuseForm(form);
    }
  }

  const wchar_t* keyText(int key) override {
    Key& known = keyed[static_cast<std::size_t>(key)];
    if (known.text == nullptr) {
      if (known.string == NA_STRING) {
        known.text = kMissingText;
      } else {
        if (const char* problem = decode(known.string, wide))
          refuse(known.row, problem);
        known.text = keep(wide);
      }
    }
    return known.text;
  }

 private:
  // A distinct R string, the first row it was met in (for messages), and
  // its text once converted.
  struct Key {
    SEXP string;
    R_xlen_t row;
    const wchar_t* text;
  };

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
          lastKey = static_cast<int>(keyed.size());
          keyed.push_back({charsxp, first + i, nullptr});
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
  // Keys: each distinct R string's, and the key of each R string.
  std::vector<int> keys;
  std::vector<Key> keyed;
  Tavik::FlatMap<SEXP, int> keyByCharsxp;
  SEXP lastKeyCharsxp = nullptr;
  int lastKey = 0;
  // Texts: the batch's converted texts one after the other.
  std::vector<wchar_t> chars;
  std::vector<std::size_t> offsets;
  SEXP lastChecked = nullptr;
};

}  // namespace

std::unique_ptr<CellSource> makeTextSource(SEXP frame, int index, SEXP column) {
  const int rtype = TYPEOF(column);
  if (rtype == STRSXP)
    return std::unique_ptr<CellSource>(new StringSource(frame, index, column));
  // Levels are converted when a row first uses them; rows only pick a
  // level by its code.
  if (std::unique_ptr<CellSource> factor =
          makeFactorSource(frame, index, column))
    return factor;
  if (rtype != LGLSXP && rtype != INTSXP && rtype != REALSXP &&
      rtype != CPLXSXP && rtype != RAWSXP)
    throw Rcpp::not_compatible("not compatible with STRSXP");
  Rcpp::RObject strings = callInGlobalEnv("as.character", column);
  if (TYPEOF(strings) != STRSXP)
    throw Rcpp::not_compatible("not compatible with STRSXP");
  return std::unique_ptr<CellSource>(new StringSource(frame, index, strings));
}

}  // namespace R
