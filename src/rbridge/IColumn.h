// A column of an R table as R::DataTable makes it: its name and place. The
// tables read through collectors (rbridge/ColumnCollector.h) and write
// through sources (rbridge/CellSource.h), so a column carries nothing else.
#ifndef TAVIK4R_RBRIDGE_ICOLUMN_H
#define TAVIK4R_RBRIDGE_ICOLUMN_H

namespace R {

class IColumn {
 public:
  virtual ~IColumn() {}
};

}  // namespace R

#endif
