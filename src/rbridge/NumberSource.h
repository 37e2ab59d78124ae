// A numeric, logical, complex or raw data-frame column read as the
// engine's doubles or integers: coerced once, then every row as it is.
#ifndef TAVIK4R_RBRIDGE_NUMBERSOURCE_H
#define TAVIK4R_RBRIDGE_NUMBERSOURCE_H

#include <Rcpp.h>

#include "rbridge/CellSource.h"

namespace R {

template <typename Cell>
class NumberSource : public CellSource {
 public:
  // Fails as not compatible unless column is of a type R coerces.
  explicit NumberSource(SEXP column);
  void fetch(Tavik::CellForm form, int first, int rows,
             Tavik::WriteBatch& batch) override;
  const wchar_t* keyText(int key) override;

 private:
  // The column as Cell, kept for the transfer.
  Rcpp::RObject readable;
  const Cell* values = nullptr;
};

extern template class NumberSource<int>;
extern template class NumberSource<double>;

}  // namespace R

#endif
