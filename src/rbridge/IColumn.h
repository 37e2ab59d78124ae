// One typed column of a data frame being written: read cell by cell.
#ifndef TAVIK4R_RBRIDGE_ICOLUMN_H
#define TAVIK4R_RBRIDGE_ICOLUMN_H

#include <Rcpp.h>

#include "model/Value.h"

namespace R {

class IColumn {
 public:
  virtual ~IColumn() {}
  virtual void getValue(Rcpp::DataFrame& frame, int row,
                        Tavik::Value& value) = 0;
  // Fails as getValue would, without making the cell.
  virtual void checkValue(Rcpp::DataFrame& frame, int row) {
    Tavik::Value value;
    getValue(frame, row, value);
  }
};

}  // namespace R

#endif
