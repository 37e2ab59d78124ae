#include "rbridge/ReadTable.h"

#include <cwchar>
#include <iostream>
#include <stdexcept>

#include "engine/TextConversion.h"
#include "rbridge/RConversions.h"
#include "rbridge/RGuard.h"

namespace R {

void ReadTable::setupColumns(const std::vector<std::wstring>& columnNames,
                             const std::vector<Tavik::ValueType>& columnTypes) {
  names.clear();
  collectors.clear();
  types.assign(columnTypes.begin(), columnTypes.begin() + columnNames.size());
  for (std::size_t i = 0; i < columnNames.size(); ++i) {
    // Column names go to R as UTF-8, whatever the locale can hold.
    names.push_back(engineTextToUtf8(columnNames[i], "A column name"));
    collectors.push_back(ColumnCollector::make(types[i], names.back()));
  }
  levels.assign(names.size(), std::vector<const wchar_t*>());
  coded.assign(names.size(), false);
}

// A batch goes in column by column: each collector's loop knows its kind.
void ReadTable::addBatch(const std::vector<Tavik::CellBatch>& columns) {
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

void ReadTable::expectRows(long rows) {
  for (auto& collector : collectors) collector->reserve(rows);
}

void ReadTable::declareLevels(int column,
                              const std::vector<const wchar_t*>& labels) {
  if (column < 0 || static_cast<std::size_t>(column) >= types.size() ||
      types[column] != Tavik::ValueType::Integer)
    throw std::logic_error("levels declared for a column without codes");
  levels[column] = labels;
  coded[column] = true;
}

// Codes into levels become a factor: the levels are made once, as UTF-8.
void ReadTable::makeFactor(SEXP column,
                           const std::vector<const wchar_t*>& labels) {
  std::vector<std::string> utf8(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i)
    utf8[i] = engineTextToUtf8(labels[i], std::wcslen(labels[i]), "A label");
  guardRVoid([&] {
    SEXP made = PROTECT(Rf_allocVector(STRSXP, utf8.size()));
    for (std::size_t i = 0; i < utf8.size(); ++i)
      SET_STRING_ELT(made, i,
                     Rf_mkCharLenCE(utf8[i].data(),
                                    static_cast<int>(utf8[i].size()), CE_UTF8));
    Rf_setAttrib(column, R_LevelsSymbol, made);
    Rf_setAttrib(column, R_ClassSymbol, Rf_mkString("factor"));
    UNPROTECT(1);
  });
}

// The collectors keep their vectors, so the columns stay protected until
// the frame holds them.
Rcpp::DataFrame ReadTable::createDataFrame() {
  std::vector<SEXP> columns;
  for (std::size_t i = 0; i < collectors.size(); ++i) {
    columns.push_back(collectors[i]->finish());
    if (coded[i]) makeFactor(columns.back(), levels[i]);
  }
  return frameOfColumns(columns, names);
}

}  // namespace R
