// The table that supplies the rows written into an identifier.
#ifndef TAVIK4R_MODEL_IWRITETABLE_H
#define TAVIK4R_MODEL_IWRITETABLE_H

#include "model/DataTable.h"
#include "model/ValueType.h"
#include "model/WriteBatch.h"

namespace R {

class IWriteTable : public DataTable {
 public:
  virtual ~IWriteTable() {}
  // Rows the table can supply; -1 before any column is set up.
  virtual int columnSize() const = 0;
  // Columns of the underlying source.
  virtual int size() = 0;
  // Up to rows cells of column from row first on, in form; a batch stops
  // before a cell it can't give, failing only on its first row.
  virtual void fetch(int column, Tavik::CellForm form, int first, int rows,
                     Tavik::WriteBatch& batch) = 0;
  // The text of a key a Keys batch of column gave, valid for the transfer.
  virtual const wchar_t* keyText(int column, int key) = 0;
  // One cell (zero-based), valid until the column's next batch.
  virtual void getCell(int column, int row, Tavik::Value& value) = 0;
};

}  // namespace R

#endif
