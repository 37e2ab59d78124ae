// A table whose columns an identifier declares.
#ifndef TAVIK4R_MODEL_IDATATABLE_H
#define TAVIK4R_MODEL_IDATATABLE_H

#include <string>
#include <vector>

#include "model/ValueType.h"

namespace Tavik {

class IDataTable {
 public:
  virtual void setupColumns(const std::vector<std::wstring>& names,
                            const std::vector<ValueType>& types) = 0;
  // Called every so many rows of a long transfer, so the user can stop it.
  virtual void checkInterrupt() {}
  // A flag that is set while the progress the user sees is due an update;
  // a loop reads it at each of its checks and calls showProgress then.
  // Never set for a table that shows no progress.
  virtual const volatile int* progressDue() { return &kNeverDue; }
  // `done` of `total` steps (total negative when not known).
  virtual void showProgress(double done, double total) {}

 protected:
  // Tables are never deleted through this interface.
  ~IDataTable() = default;

 private:
  static const volatile int kNeverDue;
};

}  // namespace Tavik

#endif
