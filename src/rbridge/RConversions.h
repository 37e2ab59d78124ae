// R-side conversions done by evaluating R functions, with the messages and
// condition classes the package promises whatever Rcpp release is
// installed.
#ifndef TAVIK4R_RBRIDGE_RCONVERSIONS_H
#define TAVIK4R_RBRIDGE_RCONVERSIONS_H

#include <Rcpp.h>

#include <string>
#include <vector>

namespace R {

// function(x) evaluated in the global environment. An R error becomes
// Rcpp::eval_error with R's message, or when converting Rcpp::not_compatible
// "could not convert using R function : " and the function's name; an
// interrupt is resumed as one once the C++ frames are unwound.
SEXP callInGlobalEnv(const char* function, SEXP x, bool converting = false);
// The data frame made of any R object: a list first, then as.data.frame
// unless it already is a data frame.
Rcpp::DataFrame asDataFrame(SEXP x);
// Rows of a data-frame column: its length as a list.
R_xlen_t rowsOf(SEXP column);

// The data-frame column at position index; a frame without it is out of
// bounds.
inline SEXP columnAt(const Rcpp::DataFrame& frame, int index) {
  if (index < 0 || index >= Rf_xlength(frame))
    throw Rcpp::index_out_of_bounds("index out of bounds");
  return VECTOR_ELT(frame, index);
}

// The data frame as.data.frame makes of columns of equal length with their
// names (UTF-8): names made syntactic and unique, compact row names; made
// without the R-level call, which walks every row. The columns are the
// caller's to protect.
Rcpp::DataFrame frameOfColumns(const std::vector<SEXP>& columns,
                               const std::vector<std::string>& names);

}  // namespace R

#endif
