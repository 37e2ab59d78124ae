// What a transfer asks of any table: an interrupt check, progress shown.
#ifndef TAVIK4R_MODEL_DATATABLE_H
#define TAVIK4R_MODEL_DATATABLE_H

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
  // A flag set while the progress shown is due an update.
  virtual const volatile int* progressDue() { return &kNeverDue; }
  // `done` of `total` steps (total negative when not known).
  virtual void showProgress(double done, double total) {}

 protected:
  // Tables are never deleted through this interface.
  ~IDataTable() = default;

 private:
  static inline const volatile int kNeverDue = 0;
};

}  // namespace Tavik

namespace R {

class DataTable : public Tavik::IDataTable {
 public:
  void checkInterrupt() override;
  // The bar of the transfer under way (rbridge/ProgressBar.h), if any.
  const volatile int* progressDue() override;
  void showProgress(double done, double total) override;
};

}  // namespace R

#endif
