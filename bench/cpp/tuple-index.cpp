// Times the duplicate check of a write on its own: the index of a write's
// tuples (element numbers, as the write converted them), built as the
// write builds it.
#include <R.h>
#include <Rinternals.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "model/TupleIndex.h"

// tuples: an integer matrix, one row per tuple; reps builds. Returns the
// seconds of each build and of looking up every tuple (a matrix of reps
// rows) and, as attribute "repeat", the first repeated row.
extern "C" SEXP bench_tuple_index(SEXP tuples, SEXP reps) {
  const int rows = Rf_nrows(tuples);
  const int dimension = Rf_ncols(tuples);
  // Row-major, as the write keeps them.
  std::vector<int> flat(static_cast<std::size_t>(rows) * dimension);
  const int* column = INTEGER(tuples);
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < dimension; ++k)
      flat[static_cast<std::size_t>(r) * dimension + k] =
          column[static_cast<std::size_t>(k) * rows + r];
  const std::vector<std::uint32_t> waiting;
  // What a replacing write looks up: the tuples held before, in the
  // engine's (ascending) order.
  std::vector<int> held(flat);
  std::vector<std::size_t> order(static_cast<std::size_t>(rows));
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = r;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::lexicographical_compare(
        &flat[a * dimension], &flat[a * dimension] + dimension,
        &flat[b * dimension], &flat[b * dimension] + dimension);
  });
  for (std::size_t r = 0; r < order.size(); ++r)
    std::copy(&flat[order[r] * dimension], &flat[order[r] * dimension] + dimension,
              &held[r * dimension]);
  const int n = Rf_asInteger(reps);
  SEXP seconds = PROTECT(Rf_allocMatrix(REALSXP, n, 2));
  long repeat = -1;
  long found = 0;
  for (int i = 0; i < n; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const Tavik::TupleIndex index(flat.data(), dimension, rows, waiting);
    repeat = index.firstRepeat();
    const auto built = std::chrono::steady_clock::now();
    found = 0;
    index.findEach(held.data(), held.size() / dimension,
                   [&](std::size_t, long at) { found += at >= 0; });
    REAL(seconds)[i] = std::chrono::duration<double>(built - start).count();
    REAL(seconds)[n + i] = std::chrono::duration<double>(
        std::chrono::steady_clock::now() - built).count();
  }
  if (found != rows) Rf_error("look-ups found %ld of %d tuples", found, rows);
  Rf_setAttrib(seconds, Rf_install("repeat"), Rf_ScalarInteger(static_cast<int>(repeat)));
  UNPROTECT(1);
  return seconds;
}
