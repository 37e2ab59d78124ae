#include "rbridge/StringSource.h"

#include <algorithm>
#include <cstring>

#include "engine/TextConversion.h"
#include "rbridge/RGuard.h"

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

}  // namespace

StringSource::StringSource(SEXP frame, int index, SEXP strings)
    : TextSource(frame, index), readable(strings) {
  // A deferred or compact string vector makes its strings on first
  // access, which may raise.
  const SEXP* at = nullptr;
  guardRVoid([&] { at = STRING_PTR_RO(strings); });
  this->strings = at;
  cells = Rf_xlength(strings);
}

void StringSource::fetch(Tavik::CellForm form, int first, int rows,
                         Tavik::WriteBatch& batch) {
  switch (form) {
    case Tavik::CellForm::Keys:
      fetchKeys(first, rows, batch);
      return;
    case Tavik::CellForm::Texts:
      giveTexts(first, fetchTexts(first, rows), batch);
      return;
    case Tavik::CellForm::TextChecks:
      giveTexts(first, checkTexts(first, rows), batch);
      batch.texts = nullptr;
      batch.lengths = nullptr;
      return;
    default:
      refuseForm(form);
  }
}

// One key per distinct R string, numbered as met.
void StringSource::fetchKeys(int first, int rows, Tavik::WriteBatch& batch) {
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
  batch = Tavik::WriteBatch();
  batch.first = first;
  batch.rows = rows;
  batch.keys = keys.data();
}

const wchar_t* StringSource::keyText(int key) {
  const std::size_t k = static_cast<std::size_t>(key);
  if (keyTexts[k] == nullptr) {
    const SEXP charsxp = keyStrings[k];
    if (charsxp == NA_STRING) {
      keyTexts[k] = kMissingText;
    } else {
      if (const char* problem = decode(charsxp, wide))
        refuse(keyRows[k], problem);
      keyTexts[k] = keep(wide);
    }
  }
  return keyTexts[k];
}

const char* StringSource::append(SEXP charsxp, std::size_t& used,
                                 std::size_t& offset, int& length) {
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

int StringSource::fetchTexts(int first, int rows) {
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
int StringSource::checkTexts(int first, int rows) {
  const int ahead = std::max(0, rows - kAhead);
  int done = 0;
  for (; done < rows; ++done) {
    if (done < ahead) PREFETCH_STRING(strings[first + done + kAhead]);
    const SEXP charsxp = strings[first + done];
    if (charsxp == NA_STRING || charsxp == lastChecked) continue;
    const char* problem =
        isUtf8Text(charsxp)
            ? (isUtf8(CHAR(charsxp), static_cast<std::size_t>(LENGTH(charsxp)))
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

}  // namespace R
