// Supplies the rows of an R data frame, column by column in position order,
// each column read by the source its R type calls for.
#ifndef TAVIK4R_RBRIDGE_WRITETABLE_H
#define TAVIK4R_RBRIDGE_WRITETABLE_H

#include <Rcpp.h>

#include <memory>
#include <vector>

#include "model/IWriteTable.h"
#include "rbridge/CellSource.h"

namespace R {

class WriteTable : public IWriteTable {
 public:
  // frame must outlive the table.
  explicit WriteTable(Rcpp::DataFrame& frame) : frame(frame) {}
  // Keeps the columns' kinds; a column's source is made when it is first
  // read, so a frame of the wrong width or length is reported as such.
  void setupColumns(const std::vector<std::wstring>& names,
                    const std::vector<Tavik::ValueType>& types) override;
  int columnSize() const override;
  int size() override;
  void fetch(int column, Tavik::CellForm form, int first, int rows,
             Tavik::WriteBatch& batch) override;
  const wchar_t* keyText(int column, int key) override;
  void getCell(int column, int row, Tavik::Value& value) override;

 private:
  CellSource& source(int column);

  Rcpp::DataFrame& frame;
  std::vector<Tavik::ValueType> types;
  std::vector<std::unique_ptr<CellSource>> sources;
  // The batch getCell's cell points into.
  Tavik::WriteBatch cell;
};

}  // namespace R

#endif
