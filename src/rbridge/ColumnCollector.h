// One column of a data frame being read: a collector per kind of R vector
// takes a batch's cells straight into its vector (made at its final size
// when the row count is known, else grown in large steps).
#ifndef TAVIK4R_RBRIDGE_COLUMNCOLLECTOR_H
#define TAVIK4R_RBRIDGE_COLUMNCOLLECTOR_H

#include <Rcpp.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/CellBatch.h"
#include "model/FlatMap.h"
#include "model/ValueType.h"
#include "rbridge/RGuard.h"

namespace R {

class ColumnCollector {
 public:
  virtual ~ColumnCollector() {}
  // Makes room for that many cells at once.
  virtual void reserve(R_xlen_t cells) = 0;
  virtual void append(const Tavik::CellBatch& cells) = 0;
  // The vector of the cells appended so far; lives as long as the collector.
  virtual SEXP finish() = 0;
};

inline const R_xlen_t kFirstGrowth = 1024;
// R is entered once per this many new strings, or this many bytes.
inline const std::size_t kGroupCells = 4096;
inline const std::size_t kGroupBytes = 1 << 20;

// The capacity that holds cells, grown in large steps.
inline R_xlen_t grownTo(R_xlen_t capacity, R_xlen_t cells) {
  R_xlen_t grown = std::max(kFirstGrowth, capacity);
  while (grown < cells) grown += grown / 2;
  return grown;
}

inline int* cellsOf(SEXP vector, int*) { return INTEGER(vector); }
inline double* cellsOf(SEXP vector, double*) { return REAL(vector); }

// Integers and doubles: a batch's cells are copied into the vector at once.
template <typename Cell, int RType, std::vector<Cell> Tavik::CellBatch::*Cells>
class NumberCollector : public ColumnCollector {
 public:
  NumberCollector() : data(guardR([] { return Rf_allocVector(RType, 0); })) {}

  void reserve(R_xlen_t cells) override {
    if (cells > capacity) resize(cells);
  }

  void append(const Tavik::CellBatch& cells) override {
    const R_xlen_t rows = static_cast<R_xlen_t>(cells.rows);
    if (filled + rows > capacity) resize(grownTo(capacity, filled + rows));
    std::memcpy(out + filled, (cells.*Cells).data(),
                sizeof(Cell) * static_cast<std::size_t>(rows));
    filled += rows;
  }

  SEXP finish() override {
    if (filled != capacity) resize(filled);
    return data;
  }

 private:
  void resize(R_xlen_t length) {
    const R_xlen_t kept = std::min(filled, length);
    data = guardR([&] {
      SEXP made = Rf_allocVector(RType, length);
      if (kept > 0)
        std::memcpy(cellsOf(made, out), out,
                    sizeof(Cell) * static_cast<std::size_t>(kept));
      return made;
    });
    capacity = length;
    out = cellsOf(data, out);
  }

  Rcpp::RObject data;
  Cell* out = nullptr;
  R_xlen_t filled = 0;
  R_xlen_t capacity = 0;
};

// Texts: made R strings (UTF-8) in groups, so that R is entered once per
// group, not per cell. A label, at one address for the whole read, becomes
// one R string, kept by its place in its set for an array look-up.
class TextCollector : public ColumnCollector {
 public:
  explicit TextCollector(const std::string& name)
      : name(name), data(guardR([] { return Rf_allocVector(STRSXP, 0); })) {}

  void reserve(R_xlen_t cells) override {
    if (cells > capacity) resize(cells);
  }

  void append(const Tavik::CellBatch& cells) override {
    const R_xlen_t needed = filled + static_cast<R_xlen_t>(cells.rows);
    if (needed > capacity) resize(grownTo(capacity, needed));
    if (cells.labels) {
      appendLabels(cells);
      return;
    }
    for (std::size_t r = 0; r < cells.rows; ++r)
      appendText(cells.texts[r], false, -1);
  }

  SEXP finish() override {
    flush();
    if (filled != capacity) resize(filled);
    return data;
  }

 private:
  // A cell whose R string is still to be made from its UTF-8 bytes.
  struct Pending {
    R_xlen_t cell;
    std::size_t offset;
    std::size_t length;
    const wchar_t* stable;  // the label's address, or null
    int place;              // the label's place in its set, or -1
  };

  void resize(R_xlen_t length) {
    flush();
    const R_xlen_t kept = filled < length ? filled : length;
    data = guardR([&] {
      SEXP made = Rf_allocVector(STRSXP, length);
      for (R_xlen_t i = 0; i < kept; ++i)
        SET_STRING_ELT(made, i, STRING_ELT(data, i));
      return made;
    });
    capacity = length;
  }

  // A label already met costs one look-up and one store.
  void appendLabels(const Tavik::CellBatch& cells) {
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

  // stable: the text is a label at an address that stays put; place: its
  // place in its set, or -1.
  void appendText(const wchar_t* text, bool stable, int place) {
    if (place >= 0 && static_cast<std::size_t>(place) >= byPlace.size())
      byPlace.resize(static_cast<std::size_t>(place) + 1, nullptr);
    if (text == nullptr) {
      SET_STRING_ELT(data, filled++, NA_STRING);
    } else if (*text == L'\0') {
      SET_STRING_ELT(data, filled++, R_BlankString);
    } else if (!stable) {
      queue(text, false, place);
    } else {
      // Rows often repeat the previous label (data sorted by a dimension).
      if (text != lastAddedText) {
        SEXP* known = charsxpByText.find(text);
        // A label met again while queued: the group is made now, so a label
        // costs one conversion and one R string whatever its rows.
        if (known != nullptr && *known == nullptr) {
          flush();
          known = charsxpByText.find(text);
        }
        if (known == nullptr) {
          queue(text, true, place);
          return;
        }
        lastAddedText = text;
        lastAddedCharsxp = *known;
      }
      SET_STRING_ELT(data, filled++, lastAddedCharsxp);
      if (place >= 0)
        byPlace[static_cast<std::size_t>(place)] = lastAddedCharsxp;
    }
  }

  void queue(const wchar_t* text, bool stable, int place) {
    // Converted straight into the group's bytes, grown only when too small.
    const std::size_t length = std::wcslen(text);
    if (pendingBytes.size() - pendingUsed < length * 4)
      pendingBytes.resize(
          std::max(pendingUsed + length * 4, pendingBytes.size() * 2 + 4096));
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
    if (stable) charsxpByText.insert(text, nullptr);
    ++filled;
    if (queued == kGroupCells || pendingUsed >= kGroupBytes) flush();
  }

  // Makes the R strings of the queued cells, all under one guard.
  void flush() {
    if (queued == 0) return;
    SEXP target = data;
    guardRVoid([&] {
      for (std::size_t k = 0; k < queued; ++k) {
        const Pending& cell = pending[k];
        SEXP charsxp = Rf_mkCharLenCE(pendingBytes.data() + cell.offset,
                                      static_cast<int>(cell.length), CE_UTF8);
        SET_STRING_ELT(target, cell.cell, charsxp);
        if (cell.stable != nullptr) charsxpByText.insert(cell.stable, charsxp);
        if (cell.place >= 0)
          byPlace[static_cast<std::size_t>(cell.place)] = charsxp;
      }
    });
    queued = 0;
    pendingUsed = 0;
  }

  std::string name;
  Rcpp::RObject data;
  R_xlen_t filled = 0;
  R_xlen_t capacity = 0;
  // Each label's R string, also stored in data, which keeps it; null while
  // the label is queued.
  Tavik::FlatMap<const wchar_t*, SEXP> charsxpByText;
  const wchar_t* lastAddedText = nullptr;
  SEXP lastAddedCharsxp = nullptr;
  std::vector<SEXP> byPlace;
  // The cells queued so far: the first `queued` of pending (only grows).
  std::vector<Pending> pending;
  std::size_t queued = 0;
  // The queued cells' UTF-8, pendingUsed bytes of it.
  std::string pendingBytes;
  std::size_t pendingUsed = 0;
};

// The collector of a column of that kind; name (UTF-8) is for messages.
inline std::unique_ptr<ColumnCollector> makeCollector(Tavik::ValueType type,
                                                      const std::string& name) {
  if (type == Tavik::ValueType::Double)
    return std::make_unique<
        NumberCollector<double, REALSXP, &Tavik::CellBatch::doubles>>();
  if (type == Tavik::ValueType::Integer)
    return std::make_unique<
        NumberCollector<int, INTSXP, &Tavik::CellBatch::integers>>();
  return std::make_unique<TextCollector>(name);
}

}  // namespace R

#endif
