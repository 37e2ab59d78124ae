// Collects an identifier's rows and hands them to R as a data frame.
#ifndef TAVIK4R_RBRIDGE_READTABLE_H
#define TAVIK4R_RBRIDGE_READTABLE_H

#include <Rcpp.h>

#include <cwchar>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TextConversion.h"
#include "model/IReadTable.h"
#include "rbridge/ColumnCollector.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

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
      // Narrow output only: a wide write would turn stdout wide and silence
      // every later narrow line, R's own included.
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

  // The collectors keep their vectors, so the columns stay protected until
  // the frame holds them.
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
