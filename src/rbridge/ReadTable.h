// Collects an identifier's rows, a collector per kind of R vector, and
// hands them to R as a data frame.
#ifndef TAVIK4R_RBRIDGE_READTABLE_H
#define TAVIK4R_RBRIDGE_READTABLE_H

#include <Rcpp.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/CellBatch.h"
#include "model/FlatMap.h"
#include "model/IReadTable.h"
#include "model/ValueType.h"
#include "rbridge/RConversions.h"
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

// Texts: R strings (UTF-8) made in groups, so R is entered once a group. A
// label becomes one R string, also kept by its place in its set.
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
    // Texts are values made UTF-8, or labels that stay put for the read.
    if (cells.utf8)
      appendUtf8(cells);
    else
      appendLabels(cells);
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
    const wchar_t* label;  // its address, which stays put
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

  // Texts already UTF-8: their R strings are made at once.
  void appendUtf8(const Tavik::CellBatch& cells) {
    if (cells.invalid < cells.rows) throwInvalid(filled + cells.invalid);
    SEXP target = data;
    const char* bytes = cells.bytes.data();
    const std::size_t* ends = cells.ends.data();
    const std::size_t rows = cells.rows;
    R_xlen_t at = filled;
    guardRVoid([&] {
      std::size_t start = 0;
      for (std::size_t r = 0; r < rows; ++r) {
        SET_STRING_ELT(target, at++,
                       Rf_mkCharLenCE(bytes + start,
                                      static_cast<int>(ends[r] - start),
                                      CE_UTF8));
        start = ends[r];
      }
    });
    filled = at;
  }

  [[noreturn]] void throwInvalid(R_xlen_t cell) const {
    throw Tavik::TavikException("The engine's text in row " +
                                std::to_string(cell + 1) + " of column " +
                                name + " is not valid Unicode");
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
        appendLabel(cells.texts[r], cells.integers[r]);
        ++r;
      }
    }
  }

  // place: the label's place in its set, or -1.
  void appendLabel(const wchar_t* text, int place) {
    if (place >= 0 && static_cast<std::size_t>(place) >= byPlace.size())
      byPlace.resize(static_cast<std::size_t>(place) + 1, nullptr);
    if (text == nullptr) {
      SET_STRING_ELT(data, filled++, NA_STRING);
    } else if (*text == L'\0') {
      SET_STRING_ELT(data, filled++, R_BlankString);
    } else {
      // Rows often repeat the previous label (data sorted by a dimension).
      if (text != lastAddedText) {
        SEXP* known = charsxpByText.find(text);
        // A label met again while queued: made now, once whatever its rows.
        if (known != nullptr && *known == nullptr) {
          flush();
          known = charsxpByText.find(text);
        }
        if (known == nullptr) {
          queue(text, place);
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

  void queue(const wchar_t* text, int place) {
    // Converted straight into the group's bytes, grown only when too small.
    const std::size_t length = std::wcslen(text);
    if (pendingBytes.size() - pendingUsed < length * 4)
      pendingBytes.resize(
          std::max(pendingUsed + length * 4, pendingBytes.size() * 2 + 4096));
    std::size_t written = 0;
    if (!wideToUtf8(text, length, &pendingBytes[pendingUsed], written))
      throwInvalid(filled);
    // Filled in place: a record built aside and copied in stalls.
    if (queued == pending.size())
      pending.resize(std::min(kGroupCells, pending.size() * 2 + 64));
    Pending& cell = pending[queued++];
    cell.cell = filled;
    cell.offset = pendingUsed;
    cell.length = written;
    cell.label = text;
    cell.place = place;
    pendingUsed += written;
    charsxpByText.insert(text, nullptr);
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
        charsxpByText.insert(cell.label, charsxp);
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
  // Each label's R string (data keeps it), null while the label is queued.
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
  if (type == Tavik::ValueType::String)
    return std::make_unique<TextCollector>(name);
  throw std::runtime_error("setupColumns: unexpected type");
}

class ReadTable : public Tavik::IReadTable {
 public:
  void setupColumns(const std::vector<std::wstring>& columnNames,
                    const std::vector<Tavik::ValueType>& columnTypes) override {
    names.clear();
    collectors.clear();
    types.assign(columnTypes.begin(), columnTypes.begin() + columnNames.size());
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
      // Column names go to R as UTF-8, whatever the locale can hold.
      names.push_back(engineTextToUtf8(columnNames[i], "A column name"));
      collectors.push_back(makeCollector(types[i], names.back()));
    }
    levels.clear();
  }

  // A batch goes in column by column: each collector's loop knows its kind.
  void addBatch(const std::vector<Tavik::CellBatch>& columns) override {
    std::size_t i = 0;
    try {
      for (; i < collectors.size(); ++i) collectors[i]->append(columns[i]);
    } catch (...) {
      // Narrow output only: a wide write would silence R's own output.
      std::cout << "Exception when adding column " << i << std::endl;
      throw;
    }
  }

  void expectRows(long rows) override {
    for (auto& collector : collectors) collector->reserve(rows);
  }

  void declareLevels(int column,
                     const std::vector<const wchar_t*>& labels) override {
    if (column < 0 || static_cast<std::size_t>(column) >= types.size() ||
        types[column] != Tavik::ValueType::Integer)
      throw std::logic_error("levels declared for a column without codes");
    levels[column] = labels;
  }

  // The collectors keep the columns protected until the frame holds them.
  Rcpp::DataFrame createDataFrame() {
    std::vector<SEXP> columns;
    for (std::size_t i = 0; i < collectors.size(); ++i) {
      columns.push_back(collectors[i]->finish());
      auto coded = levels.find(static_cast<int>(i));
      if (coded != levels.end()) makeFactor(columns.back(), coded->second);
    }
    return frameOfColumns(columns, names);
  }

 private:
  // Codes into levels become a factor: the levels are made once, as UTF-8.
  static void makeFactor(SEXP column,
                         const std::vector<const wchar_t*>& labels) {
    std::vector<std::string> utf8(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
      utf8[i] = engineTextToUtf8(labels[i], std::wcslen(labels[i]), "A label");
    guardRVoid([&] {
      SEXP made = PROTECT(Rf_allocVector(STRSXP, utf8.size()));
      for (std::size_t i = 0; i < utf8.size(); ++i)
        SET_STRING_ELT(
            made, i,
            Rf_mkCharLenCE(utf8[i].data(), static_cast<int>(utf8[i].size()),
                           CE_UTF8));
      Rf_setAttrib(column, R_LevelsSymbol, made);
      Rf_setAttrib(column, R_ClassSymbol, Rf_mkString("factor"));
      UNPROTECT(1);
    });
  }

  std::vector<std::string> names;
  std::vector<Tavik::ValueType> types;
  std::vector<std::unique_ptr<ColumnCollector>> collectors;
  // The levels of the columns that hold codes.
  std::map<int, std::vector<const wchar_t*>> levels;
};

}  // namespace R

#endif
