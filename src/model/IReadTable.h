// The table that receives an identifier's rows.
#ifndef TAVIK4R_MODEL_IREADTABLE_H
#define TAVIK4R_MODEL_IREADTABLE_H

#include <vector>

#include "model/CellBatch.h"
#include "model/DataTable.h"

namespace Tavik {

class IReadTable : public R::DataTable {
 public:
  virtual ~IReadTable() {}
  // Appends rows, a CellBatch per column; label texts are kept, not copied.
  virtual void addBatch(const std::vector<CellBatch>& columns) = 0;
  // How many rows will follow, so storage is made once at its size.
  virtual void expectRows(long rows) {}
  // This integer column holds codes into levels: it becomes a factor.
  virtual void declareLevels(int column,
                             const std::vector<const wchar_t*>& levels) = 0;
};

}  // namespace Tavik

#endif
