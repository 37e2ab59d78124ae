#include "rbridge/TextCollector.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "rbridge/RGuard.h"

namespace R {

namespace {

const R_xlen_t kFirstGrowth = 1024;
// R is entered once per this many new strings, or this many bytes.
const std::size_t kGroupCells = 4096;
const std::size_t kGroupBytes = 1 << 20;

}  // namespace

TextCollector::TextCollector(const std::string& name)
    : name(name), data(guardR([] { return Rf_allocVector(STRSXP, 0); })) {}

void TextCollector::resize(R_xlen_t length) {
  flush();
  const R_xlen_t kept = filled < length ? filled : length;
  SEXP old = data;
  data = guardR([&] {
    SEXP made = Rf_allocVector(STRSXP, length);
    for (R_xlen_t i = 0; i < kept; ++i)
      SET_STRING_ELT(made, i, STRING_ELT(old, i));
    return made;
  });
  capacity = length;
}

void TextCollector::reserve(R_xlen_t cells) {
  if (cells > capacity) resize(cells);
}

void TextCollector::makeRoom(R_xlen_t cells) {
  if (cells <= capacity) return;
  R_xlen_t grown = capacity < kFirstGrowth ? kFirstGrowth : capacity;
  while (grown < cells) grown += grown / 2;
  resize(grown);
}

void TextCollector::append(const Tavik::CellBatch& cells) {
  makeRoom(filled + static_cast<R_xlen_t>(cells.rows));
  if (cells.labels) {
    appendLabels(cells);
    return;
  }
  for (std::size_t r = 0; r < cells.rows; ++r)
    appendText(cells.texts[r], false, -1);
}

// A label already met costs one look-up and one store.
void TextCollector::appendLabels(const Tavik::CellBatch& cells) {
  const std::size_t rows = cells.rows;
  std::size_t r = 0;
  while (r < rows) {
    SEXP target = data;
    const std::size_t known = byPlace.size();
    SEXP const* strings = byPlace.data();
    for (; r < rows; ++r) {
      // A negative place turns into a large one and takes the long road.
      const std::size_t at = static_cast<std::size_t>(cells.integers[r]);
      if (at >= known || strings[at] == nullptr) break;
      SET_STRING_ELT(target, filled++, strings[at]);
    }
    if (r < rows) {
      appendText(cells.texts[r], true, cells.integers[r]);
      ++r;
    }
  }
}

void TextCollector::store(SEXP charsxp, int place) {
  SET_STRING_ELT(data, filled++, charsxp);
  if (place >= 0) byPlace[static_cast<std::size_t>(place)] = charsxp;
}

void TextCollector::appendText(const wchar_t* text, bool stable, int place) {
  if (place >= 0 && static_cast<std::size_t>(place) >= byPlace.size())
    byPlace.resize(static_cast<std::size_t>(place) + 1, nullptr);
  if (text == nullptr) {
    SET_STRING_ELT(data, filled++, NA_STRING);
  } else if (*text == L'\0') {
    SET_STRING_ELT(data, filled++, R_BlankString);
  } else if (stable && text == lastAddedText) {
    // Rows often repeat the previous label (data sorted by a dimension).
    store(lastAddedCharsxp, place);
  } else if (SEXP* known = stable ? charsxpByText.find(text) : nullptr) {
    lastAddedText = text;
    lastAddedCharsxp = *known;
    store(*known, place);
  } else {
    queue(text, stable, place);
  }
}

void TextCollector::queue(const wchar_t* text, bool stable, int place) {
  // A label met again before its R string exists: the group is made now,
  // so a label costs one conversion and one R string whatever its rows.
  if (stable &&
      (text == lastQueuedText || queuedByText.find(text) != nullptr)) {
    flush();
    lastAddedText = text;
    lastAddedCharsxp = *charsxpByText.find(text);
    store(lastAddedCharsxp, place);
    return;
  }
  // Converted straight into the group's bytes, which grow (and are
  // cleared) only when a text needs more room than they have.
  const std::size_t length = std::wcslen(text);
  if (pendingBytes.size() - pendingUsed < length * 4)
    pendingBytes.resize(std::max(pendingUsed + length * 4,
                                 pendingBytes.size() * 2 + 4096));
  std::size_t written = 0;
  if (!wideToUtf8(text, length, &pendingBytes[pendingUsed], written))
    throw Tavik::TavikException("The engine's text in row " +
                                std::to_string(filled + 1) + " of column " +
                                name + " is not valid Unicode");
  // Filled in place: a whole record built aside and copied in stalls on
  // the fields just stored.
  if (queued == pending.size())
    pending.resize(std::min(kGroupCells, pending.size() * 2 + 64));
  Pending& cell = pending[queued++];
  cell.cell = filled;
  cell.offset = pendingUsed;
  cell.length = written;
  cell.stable = stable ? text : nullptr;
  cell.place = place;
  pendingUsed += written;
  if (stable) {
    lastQueuedText = text;
    queuedByText.insert(text, true);
  }
  ++filled;
  if (queued == kGroupCells || pendingUsed >= kGroupBytes) flush();
}

// Makes the R strings of the queued cells, all under one guard.
void TextCollector::flush() {
  if (queued == 0) return;
  SEXP target = data;
  guardRVoid([&] {
    for (std::size_t k = 0; k < queued; ++k) {
      const Pending& cell = pending[k];
      SEXP* known =
          cell.stable != nullptr ? charsxpByText.find(cell.stable) : nullptr;
      SEXP charsxp =
          known != nullptr
              ? *known
              : Rf_mkCharLenCE(pendingBytes.data() + cell.offset,
                               static_cast<int>(cell.length), CE_UTF8);
      SET_STRING_ELT(target, cell.cell, charsxp);
      if (cell.stable != nullptr && known == nullptr)
        charsxpByText.insert(cell.stable, charsxp);
      if (cell.place >= 0) byPlace[static_cast<std::size_t>(cell.place)] = charsxp;
    }
  });
  queued = 0;
  pendingUsed = 0;
  queuedByText.clear();
  lastQueuedText = nullptr;
}

SEXP TextCollector::finish() {
  flush();
  if (filled != capacity) resize(filled);
  return data;
}

}  // namespace R
