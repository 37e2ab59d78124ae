#include <cwchar>
#include <string>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "rbridge/CharacterColumn.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

namespace {

const R_xlen_t kFirstGrowth = 1024;
// R is entered once per this many new strings, or this many bytes.
const std::size_t kBatchCells = 4096;
const std::size_t kBatchBytes = 1 << 20;

}  // namespace

Column<Rcpp::CharacterVector>::Column(const std::string& name, int index)
    : name(name),
      data(guardR([] { return Rf_allocVector(STRSXP, 0); })),
      index(index) {}

// --- reading from the engine
// --------------------------------------------------

void Column<Rcpp::CharacterVector>::resize(R_xlen_t length) {
  flush();
  const R_xlen_t kept = filled < length ? filled : length;
  SEXP old = data;
  SEXP grown = guardR([&] {
    SEXP made = Rf_allocVector(STRSXP, length);
    for (R_xlen_t i = 0; i < kept; ++i)
      SET_STRING_ELT(made, i, STRING_ELT(old, i));
    return made;
  });
  data = grown;
  capacity = length;
}

void Column<Rcpp::CharacterVector>::reserve(R_xlen_t cells) {
  if (cells > capacity) resize(cells);
}

void Column<Rcpp::CharacterVector>::grow() { makeRoom(capacity + 1); }

void Column<Rcpp::CharacterVector>::makeRoom(R_xlen_t cells) {
  if (cells <= capacity) return;
  R_xlen_t grown = capacity < kFirstGrowth ? kFirstGrowth : capacity;
  while (grown < cells) grown += grown / 2;
  resize(grown);
}

void Column<Rcpp::CharacterVector>::queue(const wchar_t* text) {
  // A label met again before its R string exists: the batch is made now,
  // so a label costs one conversion and one R string whatever its rows.
  if (stableText &&
      (text == lastQueuedText || queuedByText.find(text) != nullptr)) {
    flush();
    lastAddedText = text;
    lastAddedCharsxp = *charsxpByText.find(text);
    SET_STRING_ELT(data, filled++, lastAddedCharsxp);
    return;
  }
  const std::size_t length = std::wcslen(text);
  if (!wideToUtf8(text, length, utf8))
    throw Tavik::TavikException("The engine's text in row " +
                                std::to_string(filled + 1) + " of column " +
                                name + " is not valid Unicode");
  pending.push_back(Pending{filled, pendingBytes.size(), utf8.size(),
                            stableText ? text : nullptr, nextPlace});
  pendingBytes += utf8;
  if (stableText) {
    lastQueuedText = text;
    queuedByText.insert(text, true);
  }
  ++filled;
  if (pending.size() >= kBatchCells || pendingBytes.size() >= kBatchBytes)
    flush();
}

// Makes the R strings of the queued cells, all under one guard.
void Column<Rcpp::CharacterVector>::flush() {
  if (pending.empty()) return;
  SEXP target = data;
  guardRVoid([&] {
    for (const Pending& cell : pending) {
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
      if (cell.place >= 0) byPlace[cell.place] = charsxp;
    }
  });
  pending.clear();
  pendingBytes.clear();
  queuedByText.clear();
  lastQueuedText = nullptr;
}

void Column<Rcpp::CharacterVector>::addValue(const Tavik::Value& value) {
  append(value);
}

void Column<Rcpp::CharacterVector>::commit(Rcpp::List& list,
                                           Rcpp::CharacterVector& names) {
  flush();
  if (filled != capacity) resize(filled);
  appendColumn(list, names, data, name);
}

SEXP Column<Rcpp::CharacterVector>::createSExpr() {
  flush();
  if (filled == 0) return guardR([] { return Rf_mkString(""); });
  SEXP first = STRING_ELT(data, 0);
  return guardR([&] { return Rf_ScalarString(first); });
}

}  // namespace R
