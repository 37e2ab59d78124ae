// One column of a data frame being read: a collector per kind of R vector
// takes a batch's cells straight into its vector (made at its final size
// when the row count is known, else grown in large steps).
#ifndef TAVIK4R_RBRIDGE_COLUMNCOLLECTOR_H
#define TAVIK4R_RBRIDGE_COLUMNCOLLECTOR_H

#include <Rcpp.h>

#include <memory>
#include <string>

#include "model/CellBatch.h"
#include "model/ValueType.h"

namespace R {

class ColumnCollector {
 public:
  virtual ~ColumnCollector() {}
  // Makes room for that many cells at once.
  virtual void reserve(R_xlen_t cells) = 0;
  virtual void append(const Tavik::CellBatch& cells) = 0;
  // The vector of the cells appended so far; lives as long as the collector.
  virtual SEXP finish() = 0;

  // The collector of a column of that kind; name (UTF-8) is for messages.
  static std::unique_ptr<ColumnCollector> make(Tavik::ValueType type,
                                               const std::string& name);
};

}  // namespace R

#endif
