// Conversions by R functions, with the package's own messages and condition
// classes whatever Rcpp is installed.
#ifndef TAVIK4R_RBRIDGE_RCONVERSIONS_H
#define TAVIK4R_RBRIDGE_RCONVERSIONS_H

#include <Rcpp.h>

#include <string>
#include <vector>

namespace R {

// function(x) in the global environment. An R error becomes eval_error with
// R's message, or when converting not_compatible "could not convert using R
// function : " and the name; an interrupt is resumed after the unwinding.
SEXP callInGlobalEnv(const char* function, SEXP x, bool converting = false);
// Any R object as a data frame: as.list first, then as.data.frame.
Rcpp::DataFrame asDataFrame(SEXP x);
// Rows of a data-frame column: its length as a list.
R_xlen_t rowsOf(SEXP column);

// The column at index; a frame without it is out of bounds.
inline SEXP columnAt(const Rcpp::DataFrame& frame, int index) {
  if (index < 0 || index >= Rf_xlength(frame))
    throw Rcpp::index_out_of_bounds("index out of bounds");
  return VECTOR_ELT(frame, index);
}

// as.data.frame of equal columns (the caller's to protect) and UTF-8 names
// made unique and syntactic, without its walk over every row.
Rcpp::DataFrame frameOfColumns(const std::vector<SEXP>& columns,
                               const std::vector<std::string>& names);

}  // namespace R

#endif
