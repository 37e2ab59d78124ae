// The collectors of integer and double columns: a batch's cells are
// copied into the R vector in one go.
#ifndef TAVIK4R_RBRIDGE_NUMBERCOLLECTOR_H
#define TAVIK4R_RBRIDGE_NUMBERCOLLECTOR_H

#include <Rcpp.h>

#include <vector>

#include "rbridge/ColumnCollector.h"

namespace R {

template <typename Cell, int RType,
          std::vector<Cell> Tavik::CellBatch::*Cells>
class NumberCollector : public ColumnCollector {
 public:
  NumberCollector();
  void reserve(R_xlen_t cells) override;
  void append(const Tavik::CellBatch& cells) override;
  SEXP finish() override;

 private:
  void resize(R_xlen_t length);

  Rcpp::RObject data;
  Cell* out = nullptr;
  R_xlen_t filled = 0;
  R_xlen_t capacity = 0;
};

typedef NumberCollector<int, INTSXP, &Tavik::CellBatch::integers>
    IntegerCollector;
typedef NumberCollector<double, REALSXP, &Tavik::CellBatch::doubles>
    DoubleCollector;

extern template class NumberCollector<int, INTSXP, &Tavik::CellBatch::integers>;
extern template class NumberCollector<double, REALSXP,
                                      &Tavik::CellBatch::doubles>;

}  // namespace R

#endif
