// Collects an identifier's rows and hands them to R as a data frame.
#ifndef TAVIK4R_RBRIDGE_READTABLE_H
#define TAVIK4R_RBRIDGE_READTABLE_H

#include <Rcpp.h>

#include <memory>
#include <string>
#include <vector>

#include "model/IReadTable.h"
#include "rbridge/ColumnCollector.h"

namespace R {

class ReadTable : public Tavik::IReadTable {
 public:
  void setupColumns(const std::vector<std::wstring>& names,
                    const std::vector<Tavik::ValueType>& types) override;
  void addBatch(const std::vector<Tavik::CellBatch>& columns) override;
  void expectRows(long rows) override;
  void declareLevels(int column,
                     const std::vector<const wchar_t*>& levels) override;
  Rcpp::DataFrame createDataFrame();

 private:
  void makeFactor(SEXP column, const std::vector<const wchar_t*>& levels);

  std::vector<std::string> names;
  std::vector<Tavik::ValueType> types;
  std::vector<std::unique_ptr<ColumnCollector>> collectors;
  // The levels of the columns that hold codes, by column (empty for the
  // others).
  std::vector<std::vector<const wchar_t*>> levels;
  std::vector<bool> coded;
};

}  // namespace R

#endif
