/*
 * Lets the engine's table check for R interrupts and report progress through the current
 * ProgressBar, using the base table's due flag when none is current.
 */
#include "model/DataTable.h"

#include "rbridge/ProgressBar.h"
#include "rbridge/RGuard.h"

namespace R {

void DataTable::checkInterrupt() { R::checkUserInterrupt(); }

const volatile int* DataTable::progressDue() {
  ProgressBar* bar = ProgressBar::current();
  return bar != nullptr ? bar->due() : Tavik::IDataTable::progressDue();
}

void DataTable::showProgress(double done, double total) {
  ProgressBar* bar = ProgressBar::current();
  if (bar != nullptr) bar->show(done, total);
}

}  // namespace R
