/*
 * Reads and writes the data of one engine identifier in the resources' current space, which
 * DataSpace returns or explains the lack of. GetData and WriteData have the space build the
 * identifier, then take a scalar path when it has no domain sets and a table path otherwise. A
 * write through a table drops the cached sets afterwards, so the next command reads any labels it
 * added.
 */
#include "entry/DataCommands.h"

#include <memory>
#include <stdexcept>

#include "engine/TavikEnvironment.h"
#include "engine/TextConversion.h"
#include "model/TavikSpace.h"
#include "rbridge/RConversions.h"
#include "rbridge/ReadTable.h"
#include "rbridge/Value.h"
#include "rbridge/WriteTable.h"

Tavik::TavikSpace& DataSpace() {
  Tavik::TavikResources& resources =
      Tavik::TavikEnvironmentState::getTavikResources();
  Tavik::TavikSpace* space = resources.getSpace();
  if (space != nullptr) return *space;
  // A nonempty lostLibrary means a library was unloaded and loading it again failed, so the error
  // names it and the reason rather than asking for a first load.
  if (!resources.lostLibrary.empty())
    throw std::logic_error(
        "The engine library " + w2a(resources.lostLibrary) +
        " is not loaded: closing the last project unloaded it and loading "
        "it again failed (" +
        w2a(resources.lostReason) +
        "). Load an engine library, then open a project.");
  throw std::logic_error(
      "You need to load lib Tavik dll & open an Tavik Project first..");
}

SEXP GetData(std::wstring identifierName, Tavik::LabelForm labels) {
  std::shared_ptr<Tavik::MultiDimIdentifier> identifier =
      DataSpace().createMultiDimIdentifier(identifierName);
  if (identifier->domain.empty()) {
    R::Value holder;
    identifier->storeScalarTo(holder);
    return holder.createSExpr();
  }
  R::ReadTable table;
  identifier->storeTo(table, labels);
  return table.createDataFrame();
}

Tavik::WriteOutcome WriteData(SEXP dataFrame, std::wstring identifierName,
                              int unknownElementMode, bool replace,
                              const Tavik::WriteOptions& options) {
  // The cast turns a negative mode into a large unsigned value, so -1 fails this one test just as
  // 2 does.
  if (static_cast<unsigned int>(unknownElementMode) > 1)
    throw std::logic_error(
        "The mode for unknown elements should be either 0 or 1.");
  std::shared_ptr<Tavik::MultiDimIdentifier> identifier =
      DataSpace().createMultiDimIdentifier(identifierName);
  for (auto& set : identifier->domain)
    set->setAddsMissingLabels(unknownElementMode == 1);
  identifier->writeOptions = options;

  // A scalar has no domain set that could gain labels, so this path returns without dropping sets.
  if (identifier->domain.empty()) {
    R::Value holder(dataFrame);
    identifier->loadScalarFrom(holder);
    return identifier->outcome;
  }
  Rcpp::DataFrame frame = R::asDataFrame(dataFrame);
  R::WriteTable table(frame);
  // Starts at minus the labels added so far; adding the totals after a failure leaves what the
  // failed write added, e.g. -3 + 5 = 2.
  long added = 0;
  for (auto& set : identifier->domain) added -= set->labelsAdded();
  try {
    if (replace)
      identifier->loadFrom(table);
    else
      identifier->updateFrom(table);
  } catch (...) {
    // Labels a failed write added stay in the engine, which also adds them
    // to the sets a set is a subset of: the cache no longer tells them all.
    for (auto& set : identifier->domain) added += set->labelsAdded();
    if (added != 0)
      Tavik::TavikEnvironmentState::getTavikResources().dropSets();
    throw;
  }
  // Sets may have gained elements: the next command reads them afresh. The
  // project is open, so the sets give their engine handles back.
  Tavik::TavikEnvironmentState::getTavikResources().dropSets();
  return identifier->outcome;
}
