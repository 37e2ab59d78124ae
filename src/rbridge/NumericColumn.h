// The typed columns of R tables (character, integer, double), each its name
// and place (see rbridge/IColumn.h).
#ifndef TAVIK4R_RBRIDGE_NUMERICCOLUMN_H
#define TAVIK4R_RBRIDGE_NUMERICCOLUMN_H

#include <Rcpp.h>

#include <string>

#include "rbridge/IColumn.h"

namespace R {

template <typename V>
class Column : public IColumn {
 public:
  Column(const std::string& name, int index) : name(name), index(index) {}

  std::string name;
  int index;
};

}  // namespace R

#endif
