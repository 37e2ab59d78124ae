/*
 * Gathers batches of integer or double cells into one R vector that grows as batches arrive.
 * append copies a batch's cells through the member pointer that picks the batch's vector. resize
 * allocates a new vector and copies the filled prefix. finish trims the vector to the filled
 * length. data holds the R object so it stays protected between calls, and out points into it, so
 * out must be re-read after every reallocation.
 */
#include "rbridge/NumberCollector.h"

#include <algorithm>
#include <cstring>

#include "rbridge/RGuard.h"

namespace R {

namespace {

const R_xlen_t kFirstGrowth = 1024;

int* cellsOf(SEXP vector, int*) { return INTEGER(vector); }
double* cellsOf(SEXP vector, double*) { return REAL(vector); }

}  // namespace

template <typename Cell, int RType, std::vector<Cell> Tavik::CellBatch::*Cells>
NumberCollector<Cell, RType, Cells>::NumberCollector()
    : data(guardR([] { return Rf_allocVector(RType, 0); })) {}

template <typename Cell, int RType, std::vector<Cell> Tavik::CellBatch::*Cells>
void NumberCollector<Cell, RType, Cells>::resize(R_xlen_t length) {
  const R_xlen_t kept = std::min(filled, length);
  // The old cells are copied inside the allocation, before data lets go of the old vector.
  const Cell* from = out;
  data = guardR([&] {
    SEXP made = Rf_allocVector(RType, length);
    if (kept > 0)
      std::memcpy(cellsOf(made, out), from,
                  sizeof(Cell) * static_cast<std::size_t>(kept));
    return made;
  });
  capacity = length;
  out = cellsOf(data, out);
}

template <typename Cell, int RType, std::vector<Cell> Tavik::CellBatch::*Cells>
void NumberCollector<Cell, RType, Cells>::reserve(R_xlen_t cells) {
  if (cells > capacity) resize(cells);
}

template <typename Cell, int RType, std::vector<Cell> Tavik::CellBatch::*Cells>
void NumberCollector<Cell, RType, Cells>::append(
    const Tavik::CellBatch& cells) {
  const R_xlen_t rows = static_cast<R_xlen_t>(cells.rows);
  if (filled + rows > capacity) {
    // Growth starts at no less than kFirstGrowth and then adds half each step; for example,
    // capacity 0 and 3000 rows go 1024, 1536, 2304, 3456.
    R_xlen_t grown = std::max(kFirstGrowth, capacity);
    while (grown < filled + rows) grown += grown / 2;
    resize(grown);
  }
  std::memcpy(out + filled, (cells.*Cells).data(),
              sizeof(Cell) * static_cast<std::size_t>(rows));
  filled += rows;
}

template <typename Cell, int RType, std::vector<Cell> Tavik::CellBatch::*Cells>
SEXP NumberCollector<Cell, RType, Cells>::finish() {
  if (filled != capacity) resize(filled);
  return data;
}

template class NumberCollector<int, INTSXP, &Tavik::CellBatch::integers>;
template class NumberCollector<double, REALSXP, &Tavik::CellBatch::doubles>;

}  // namespace R
