#include "model/DataTable.h"

#include <stdexcept>

#include "engine/TextConversion.h"
#include "rbridge/CharacterColumn.h"
#include "rbridge/NumericColumn.h"
#include "rbridge/ProgressBar.h"
#include "rbridge/RGuard.h"

namespace R {

void DataTable::setupColumns(const std::vector<std::wstring>& names,
                             const std::vector<Tavik::ValueType>& types) {
  columns.resize(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int code = static_cast<int>(types[i]);
    const int index = static_cast<int>(i);
    // Column names go to R as UTF-8, whatever the locale can hold.
    const std::string name = engineTextToUtf8(names[i], "A column name");
    if (code == 1) {
      columns[i] = std::make_shared<Column<Rcpp::NumericVector>>(name, index);
    } else if (code == 2) {
      columns[i] = std::make_shared<Column<Rcpp::IntegerVector>>(name, index);
    } else if (code != 0) {
      throw std::runtime_error("setupColumns: unexpected type");
    } else {
      columns[i] = std::make_shared<Column<Rcpp::CharacterVector>>(name, index);
    }
  }
}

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
