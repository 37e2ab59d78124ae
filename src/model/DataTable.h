// The common base of the tables an identifier reads into and writes from:
// what a transfer asks of any table while it runs (whether the user
// stopped it, and the progress shown). Declared here, beside the table
// interfaces that derive from it; implemented on the R side (rbridge).
#ifndef TAVIK4R_MODEL_DATATABLE_H
#define TAVIK4R_MODEL_DATATABLE_H

#include "model/IDataTable.h"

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
