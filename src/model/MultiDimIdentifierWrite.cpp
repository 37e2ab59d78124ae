// Writing an identifier's data. Every row is converted and checked before
// the identifier changes, so bad input never costs the data it holds.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/Checkpoint.h"
#include "model/IValue.h"
#include "model/IWriteTable.h"
#include "model/IdentifierSnapshot.h"
#include "model/MultiDimIdentifier.h"
#include "model/PendingElements.h"
#include "model/TupleCalls.h"
#include "model/TupleIndex.h"
#include "model/WriteBatch.h"

namespace Tavik {

namespace {

const int kInterruptEvery = 100000;

wchar_t loadBuf[300];
wchar_t loadScalarBuf[300];

// One column of the table, read a batch at a time, with the element of
// each distinct cell looked up once by its key (a label's key, or an
// integer less the smallest the column started with): the rows of a batch
// find known elements by a plain index, the rest go through the convertor.
class WriteColumn {
 public:
  static constexpr int kRows = 1024;

  WriteColumn(R::IWriteTable& table, int column, CellForm form, int rows,
              std::shared_ptr<IValueConvertor> convertor = nullptr)
      : form(form),
        convertor(std::move(convertor)),
        table(&table),
        column(column),
        rows(rows) {}

  // Where row's cell is in batch.
  std::size_t at(int row) {
    if (!batch.holds(row))
      table->fetch(column, form, row, std::min(kRows, rows - row), batch);
    return static_cast<std::size_t>(row - batch.first);
  }

  // The element of the cell at in batch (a dimension's or, value, an
  // element value's); false, with its number, while its label is pending.
  bool elementOf(std::size_t at, bool value, PendingElements& pending,
                 int& element) {
    const std::size_t k = keyOf(at);
    Value cell;
    if (form != CellForm::Keys) cell.integer = batch.integers + at;
    if (k != kNoKey) {
      if (k >= known.size()) {
        // Keys are numbered as met, so they come nearly in order.
        const std::size_t size =
            std::max(k + 1, std::min(known.size() * 2, kMostIntegers));
        known.resize(size, kUnknown);
        waiting.resize(size, kUnknown);
      }
      if (known[k] != kUnknown || waiting[k] != kUnknown) {
        element = known[k] != kUnknown ? known[k] : waiting[k];
        return known[k] != kUnknown;
      }
      if (form == CellForm::Keys)
        cell.str = table->keyText(column, static_cast<int>(k));
    }
    tagTavikValueW record;
    const bool done = value
                          ? convertor->checkTavikValue(cell, pending, record)
                          : convertor->checkTavikIndex(cell, pending, element);
    if (value) element = record.Int;
    if (k != kNoKey) (done ? known : waiting)[k] = element;
    return done;
  }

  // The known elements of rows [first, end) into out (a stride apart): the
  // first row whose element is not known yet, or end.
  std::size_t knownElements(std::size_t first, std::size_t end, int* out,
                            std::size_t stride) {
    const std::size_t at = first - static_cast<std::size_t>(batch.first);
    const std::size_t count = end - first;
    const bool keyed = form == CellForm::Keys;
    if (form == CellForm::Integers && !counted) {
      // An integer column's keys start at the smallest of its first rows.
      for (std::size_t i = 0; i < count; ++i) {
        const int value = batch.integers[at + i];
        if (value != kMissingInteger &&
            (!counted || value < static_cast<int>(base))) {
          base = static_cast<unsigned int>(value);
          counted = true;
        }
      }
    }
    if (!keyed && !counted) return first;
    const int* index = known.data();
    const std::size_t size = known.size();
    const int* cells = (keyed ? batch.keys : batch.integers) + at;
    const unsigned int from = keyed ? 0u : base;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t k = static_cast<unsigned int>(cells[i]) - from;
      if (k >= size || index[k] == kUnknown) return first + i;
      out[i * stride] = index[k];
    }
    return end;
  }

  CellForm form;
  WriteBatch batch;
  std::shared_ptr<IValueConvertor> convertor;
  std::vector<int> waitingRows;  // rows whose cell's label waits

 private:
  static constexpr int kUnknown = INT_MIN;
  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
  static constexpr std::size_t kMostIntegers = std::size_t(1) << 20;

  std::size_t keyOf(std::size_t at) const {
    if (form == CellForm::Keys)
      return static_cast<unsigned int>(batch.keys[at]);
    if (!counted) return kNoKey;
    const std::size_t key =
        static_cast<unsigned int>(batch.integers[at]) - base;
    return key < kMostIntegers ? key : kNoKey;
  }

  R::IWriteTable* table;
  int column;
  int rows;
  bool counted = false;  // an Integers column with its base set
  unsigned int base = 0;
  std::vector<int> known;
  std::vector<int> waiting;  // a pending label's number (kUnknown: none)
};

// A tuple of element numbers per row and, for element values, an element:
// other values are read from the table when written.
struct ConvertedRows {
  std::vector<WriteColumn> columns;  // the dimensions', then the value's
  std::unique_ptr<int[]> tuples;
  std::unique_ptr<int[]> elements;
  PendingElements pending;
  // Per row once one waits: a bit per dimension whose label waits.
  std::vector<std::uint32_t> masks;
};

// Converts and checks every row, adding nothing: labels the sets may gain
// wait in pending. A batch's known cells go by a loop per column; the rows
// with a cell not looked up yet then go one by one, in order, so labels
// are noted and faults found as row by row.
void convertRows(R::IWriteTable& table, int rows,
                 const MultiDimIdentifier& identifier, const int* remove,
                 ConvertedRows& out) {
  const std::size_t n = identifier.columns.size();
  const std::size_t count = static_cast<std::size_t>(rows);
  const MultiDimIdentifier::StorageType kind = identifier.storageType;
  // Values taken from the table as they are written, or elements.
  const bool direct =
      kind == MultiDimIdentifier::Double || kind == MultiDimIdentifier::Integer;
  const bool valued = !direct && kind != MultiDimIdentifier::String;
  std::vector<WriteColumn>& columns = out.columns;
  for (std::size_t k = 0; k <= n; ++k) {
    const ColumnBase& column =
        k < n ? *identifier.columns[k] : *identifier.valueColumn;
    std::shared_ptr<IValueConvertor> convertor = column.getConvertor();
    const ValueType type = column.getType();
    // An integer set's cells are numbers, its convertor finds elements.
    const CellForm form = type == ValueType::Double    ? CellForm::Doubles
                          : type == ValueType::Integer ? CellForm::Integers
                          : convertor->hasStableText() ? CellForm::Keys
                                                       : CellForm::TextChecks;
    columns.emplace_back(table, static_cast<int>(k), form, rows,
                         std::move(convertor));
  }
  out.tuples.reset(new int[count * n + 1]);
  int* tuples = out.tuples.get();
  for (auto& column : columns) column.convertor->beginTransfer();
  if (valued) out.elements.reset(new int[count + 1]);
  int* elements = out.elements.get();
  // A column of the wrong kind among these is reported first.
  for (auto& column : columns)
    if (count > 0 && column.form == CellForm::Keys) column.at(0);
  if (count > 0 && direct) columns[n].at(0);
  auto removes = [&](std::size_t r) { return remove && remove[r] != 0; };

  // One row on its own: every cell read first, then looked up.
  std::vector<std::size_t> cells(n + 1);
  auto convertRow = [&](std::size_t r) {
    const int row = static_cast<int>(r);
    for (std::size_t k = 0; k < n; ++k) cells[k] = columns[k].at(row);
    if (!removes(r) && !direct) cells[n] = columns[n].at(row);
    int* tuple = tuples + r * n;
    std::uint32_t mask = 0;
    int element = 0;  // a row that removes its tuple has none
    std::size_t k = 0;
    try {
      for (; k < n; ++k)
        if (!columns[k].elementOf(cells[k], false, out.pending, tuple[k])) {
          mask |= std::uint32_t(1) << (k < 31 ? k : 31);
          columns[k].waitingRows.push_back(row);
        }
      if (valued && !removes(r))
        columns[n].elementOf(cells[n], true, out.pending, element);
    } catch (const TavikException& refused) {
      // A label the set lacks or can't take is reported with its cell.
      const TavikFault::Kind fault = refused.fault().kind;
      if ((fault == TavikFault::Label || fault == TavikFault::BadLabel) &&
          refused.fault().row < 0)
        throw refused.at(static_cast<long>(r), static_cast<int>(k));
      throw;
    }
    if (mask != 0) {
      if (out.masks.empty()) out.masks.assign(count, 0u);
      out.masks[r] = mask;
    }
    if (valued) elements[r] = element;
  };

  std::vector<std::size_t> done(n + 1);
  for (std::size_t first = 0; first < count;) {
    // The rows every column's batch holds; a value's batch is fetched at
    // its row, after the dimensions', as a row at a time would.
    std::size_t end = std::min(count, first + WriteColumn::kRows);
    for (std::size_t k = 0; k < n; ++k) {
      const WriteBatch& batch = columns[k].batch;
      columns[k].at(static_cast<int>(first));
      end = std::min(end, static_cast<std::size_t>(batch.first + batch.rows));
    }
    for (std::size_t r = first; r < end && !direct; ++r) {
      if (removes(r) || columns[n].batch.holds(static_cast<int>(r))) continue;
      if (r > first) end = r;
      if (r == first) columns[n].at(static_cast<int>(r));
    }

    // Each column goes up to its first cell not known (done); the earliest
    // such row, or one that removes its tuple, is converted on its own.
    std::size_t next = first;
    std::fill(done.begin(), done.end(), first);
    for (;;) {
      std::size_t row = end;
      for (std::size_t k = 0; k < n; ++k) {
        if (done[k] <= next)
          done[k] =
              columns[k].knownElements(next, end, tuples + next * n + k, n);
        row = std::min(row, done[k]);
      }
      if (valued && done[n] <= next)
        done[n] = remove
                      ? next
                      : columns[n].knownElements(next, end, elements + next, 1);
      if (valued) row = std::min(row, done[n]);
      if (row >= end) break;
      convertRow(row);
      next = row + 1;
    }
    if (first / kInterruptEvery != end / kInterruptEvery)
      table.checkInterrupt();
    first = end;
  }
}

// The engine's default value of a kind: assigning it removes a tuple.
void defaultRecord(MultiDimIdentifier::StorageType kind,
                   tagTavikValueW& record) {
  static wchar_t empty[1] = {L'\0'};
  if (kind == MultiDimIdentifier::Double) {
    record.Double = 0.0;
  } else if (kind == MultiDimIdentifier::String) {
    record.Length = 0;
    record.String = empty;
  } else {
    record.Int = 0;
  }
}

bool isDefault(MultiDimIdentifier::StorageType kind,
               const tagTavikValueW& record) {
  if (kind == MultiDimIdentifier::Double) return record.Double == 0.0;
  if (kind == MultiDimIdentifier::String)
    return record.Length == 0 || record.String[0] == L'\0';
  return record.Int == 0;
}

IdentifierSnapshot::Kind snapshotKind(MultiDimIdentifier::StorageType kind) {
  return kind == MultiDimIdentifier::Double   ? IdentifierSnapshot::Numbers
         : kind == MultiDimIdentifier::String ? IdentifierSnapshot::Texts
                                              : IdentifierSnapshot::Integers;
}

std::string count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The engine refused a call once the data started to change: the old data
// goes back, and the error says what the identifier holds.
[[noreturn]] void refuseWrite(const std::string& name,
                              const TavikException& refusal,
                              IdentifierSnapshot& snapshot, std::size_t changed,
                              long long rows, bool replace,
                              const PendingElements::Labels& added) {
  TavikFault fault = refusal.fault();
  fault.previous = static_cast<long long>(snapshot.size());
  fault.rows = rows;
  fault.added = added;
  std::string message =
      "The engine refused the write of " + name + " (" + refusal.what() + ")";
  if (snapshot.restore(changed)) {
    fault.restored = true;
    fault.holds = TavikFault::HoldsPrevious;
    throw TavikException(message + "; its previous data is restored (" +
                             count(snapshot.size(), "value", "values") + ").",
                         fault);
  }
  const TavikFault& again = snapshot.failureFault();
  fault.restoreReported = again.reported;
  fault.restoreCode = again.code;
  fault.restoreText = again.text;
  message += " and then refused to restore its previous data (" +
             snapshot.failure() + "): " + name;
  if (snapshot.scalar()) {
    fault.holds = snapshot.sawOtherValue() ? TavikFault::HoldsAnotherValue
                                           : TavikFault::HoldsMaybeAnotherValue;
    message += snapshot.sawOtherValue() ? " now holds another value."
                                        : " may now hold another value.";
  } else if (!snapshot.emptied()) {
    fault.holds =
        replace ? TavikFault::HoldsFirstRows : TavikFault::HoldsOtherValues;
    fault.held = static_cast<long long>(changed);
    message += replace
                   ? " now holds the first " + count(changed, "row", "rows") +
                         " of the " + std::to_string(rows) + " written."
                   : " now holds other values in some of the tuples "
                     "written.";
  } else {
    fault.holds = TavikFault::HoldsSomePrevious;
    fault.held = static_cast<long long>(snapshot.restored());
    message += " now holds " + count(snapshot.restored(), "value", "values") +
               " of its " + std::to_string(snapshot.size()) + " previous ones.";
  }
  throw TavikException(message, fault);
}

// The engine's count of an identifier's values, or -1.
long valueCount(ITavik& api, int handle) {
  int card = -1;
  return api.ValueCard(handle, &card) && card >= 0 ? card : -1;
}

}  // namespace

void MultiDimIdentifier::loadFrom(R::IWriteTable& table) {
  writeRows(table, true);
}

void MultiDimIdentifier::updateFrom(R::IWriteTable& table) {
  writeRows(table, false);
}

void MultiDimIdentifier::writeRows(R::IWriteTable& table, bool replace) {
  outcome = WriteOutcome();
  if (domain.empty()) throw TavikException("We do not support scalars yet");
  setupTableColumns(&table);
  const std::size_t n = domain.size();
  const int rows = table.columnSize();
  const int width = table.size();
  if (width != static_cast<int>(n) + 1)
    throw TavikException(
        "Identifier Dimension/Data Frame Column mismatch:  " + w2a(name) +
            " has " + std::to_string(n) +
            "+1 dimensions, inserted data frame has " + std::to_string(width) +
            " columns",
        TavikFault::shape("width", static_cast<long long>(n) + 1, width));
  const std::size_t total = rows > 0 ? static_cast<std::size_t>(rows) : 0;
  const int* remove = writeOptions.remove;
  ConvertedRows converted;
  convertRows(table, rows, *this, remove, converted);

  // Tuples given twice are found before any label is added. Rows are all
  // written, the engine keeping the last, unless some remove their tuple.
  const TupleIndex index(converted.tuples.get(), n, total, converted.masks);
  std::vector<char> superseded;
  if (index.firstRepeat() >= 0) {
    if (!writeOptions.lastOfDuplicates) {
      TavikFault fault(TavikFault::Duplicate);
      fault.duplicateRows = index.rowsLike(index.firstRepeat());
      fault.row = fault.duplicateRows.front();
      throw TavikException("A tuple is given in more than one row (rows " +
                               std::to_string(fault.duplicateRows[0] + 1) +
                               " and " +
                               std::to_string(fault.duplicateRows[1] + 1) + ")",
                           fault);
    }
    superseded.assign(total, 1);
    for (std::size_t r = 0; r < total; ++r)
      if (index.lastOf(r) == static_cast<long>(r)) superseded[r] = 0;
  }
  // The waiting labels are added and their elements take the place of their
  // numbers; element values never wait, their set must have them.
  converted.pending.addAll();
  for (std::size_t k = 0; k < n; ++k)
    for (int r : converted.columns[k].waitingRows) {
      int& element = converted.tuples[static_cast<std::size_t>(r) * n + k];
      element = converted.pending.elements[element];
    }
  outcome.added = converted.pending.added;

  // Per row: 0 a value, 1 the default, 2 removes its tuple. Made, as all
  // that may run out of memory, before the identifier changes.
  std::vector<char> state(total, 0);

  // A refusal below puts back all the data, or the values an update changes.
  IdentifierSnapshot snapshot(api, handle, n, snapshotKind(storageType));
  long cardBefore = -1;
  Checkpoint checkpoint(table, rows);
  snapshot.checkWith(&checkpoint);
  if (replace) {
    snapshot.capture("MultiDimIdentifier::loadFrom::snapshot");
    if (!api->IdentifierEmpty(handle))
      throw TavikException("MultiDimIdentifier::loadFrom::IdentifierEmpty",
                           api);
  } else {
    cardBefore = valueCount(*api, handle);
    snapshot.captureAt(converted.tuples.get(), total,
                       "MultiDimIdentifier::updateFrom::snapshot");
  }
  checkpoint.expect(static_cast<double>(snapshot.size()) + rows);

  tagTavikValueW record;
  offerBuffer(record, loadBuf, 300);
  // Numbers are read where the table holds them, texts a batch at a time.
  const WriteBatch& numbers = converted.columns[n].batch;
  const double* doubles = storageType == Double ? numbers.doubles : nullptr;
  const int* integers = storageType == Integer ? numbers.integers : nullptr;
  WriteColumn texts(table, static_cast<int>(n), CellForm::Texts, rows);
  const TupleCalls calls(*api);
  long written = 0;
  RestoringCheckpoint restoring(checkpoint, snapshot);
  for (int r = 0; r < rows; ++r) {
    if (remove != nullptr && !superseded.empty() && superseded[r]) continue;
    if (remove != nullptr && remove[r] != 0) {
      state[r] = 2;
      // Emptied already when replacing.
      if (replace) continue;
      defaultRecord(storageType, record);
    } else if (doubles != nullptr) {
      record.Double = doubles[r];
    } else if (integers != nullptr) {
      record.Int = integers[r];
    } else if (converted.elements) {
      record.Int = converted.elements[r];
    } else {
      const std::size_t at = texts.at(r);
      record.Length = texts.batch.lengths[at];
      record.String = const_cast<wchar_t*>(texts.batch.texts[at]);
    }
    if (state[r] == 0 && isDefault(storageType, record)) state[r] = 1;
    int* tuple = converted.tuples.get() + static_cast<std::size_t>(r) * n;
    if (!calls.ValueAssignW(handle, tuple, &record)) {
      const TavikException refusal(
          "MultiDimIdentifier::loadFrom::assignTavikValue", api);
      refuseWrite(w2a(name), refusal, snapshot, static_cast<std::size_t>(r),
                  rows, replace, outcome.added);
    }
    if (state[r] != 2) ++written;
    restoring.step(static_cast<std::size_t>(r) + 1);
  }
  restoring.finish(static_cast<std::size_t>(rows));
  outcome.rows = written;
  countOutcome(replace, index, superseded, state, snapshot, cardBefore,
               converted.tuples.get());
}

// Counts against the safety copy. An engine that keeps a default given as
// a value shows in its count; an NA's tuple is then removed by rewriting.
void MultiDimIdentifier::countOutcome(bool replace, const TupleIndex& index,
                                      const std::vector<char>& superseded,
                                      const std::vector<char>& state,
                                      IdentifierSnapshot& snapshot,
                                      long cardBefore, const int* tuples) {
  const std::size_t n = domain.size();
  auto counted = [&](std::size_t r) {
    return superseded.empty() || !superseded[r];
  };
  // Counters in registers, not an array indexed by state: each increment
  // would wait on the one before.
  long values = 0, defaults = 0, removals = 0;
  for (std::size_t r = 0; r < state.size(); ++r) {
    const char s = counted(r) ? state[r] : 3;  // 3: a row not counted
    values += s == 0;
    defaults += s == 1;
    removals += s == 2;
  }
  long cardAfter = valueCount(*api, handle);
  long removed = 0;
  if (replace) {
    const bool keeps = cardAfter > values;
    if (snapshot.size() > 0 &&
        index.sameAs(snapshot.tupleAt(0), snapshot.size()))
      // Every tuple held before was given, in its own row.
      removed = removals + (keeps ? 0 : defaults);
    else if (snapshot.size() > 0)
      index.findEach(
          snapshot.tupleAt(0), snapshot.size(), [&](std::size_t, long at) {
            if (at < 0 || state[at] == 2 || (state[at] == 1 && !keeps))
              ++removed;
          });
    outcome.before = static_cast<long>(snapshot.size());
    outcome.after = cardAfter >= 0 ? cardAfter : values;
    outcome.removed = removed;
    return;
  }

  // Given tuples that held a value before and hold none after, and back.
  long added = 0;
  auto tally = [&](bool keeps) {
    removed = added = 0;
    for (std::size_t r = 0; r < state.size(); ++r) {
      if (!counted(r)) continue;
      const bool before = snapshot.heldAt(r);
      const bool after = state[r] == 0 || (state[r] == 1 && keeps);
      if (before && !after) ++removed;
      if (!before && after) ++added;
    }
  };
  tally(false);
  const bool keeps = cardBefore >= 0 && cardAfter >= 0 &&
                     cardAfter > cardBefore - removed + added;
  if (keeps) tally(true);
  if (removals > 0 && (keeps || cardBefore < 0 || cardAfter < 0)) {
    std::set<std::vector<int>> absent;
    for (std::size_t r = 0; r < state.size(); ++r)
      if (state[r] == 2 && counted(r))
        absent.emplace(tuples + r * n, tuples + (r + 1) * n);
    IdentifierSnapshot fresh(api, handle, n, snapshot.kind());
    if (!fresh.removeKept(absent)) {
      TavikFault fault = fresh.failureFault();
      fault.added = outcome.added;
      throw TavikException("The engine refused to remove the tuples of " +
                               w2a(name) + " given as NA (" + fresh.failure() +
                               ")",
                           fault);
    }
    cardAfter = valueCount(*api, handle);
  }
  outcome.before = cardBefore;
  outcome.after = cardAfter >= 0    ? cardAfter
                  : cardBefore >= 0 ? cardBefore - removed + added
                                    : -1;
  outcome.removed = removed;
}

void MultiDimIdentifier::loadScalarFrom(IValue& value) {
  outcome = WriteOutcome();
  const bool removes =
      writeOptions.remove != nullptr && writeOptions.remove[0] != 0;
  Value cell;
  tagTavikValueW record;
  offerBuffer(record, loadScalarBuf, 300);
  if (removes) {
    defaultRecord(storageType, record);
  } else {
    value.setupValueType(valueColumn->getType());
    value.getValue(cell);
    std::shared_ptr<IValueConvertor> convertor = valueColumn->getConvertor();
    convertor->beginTransfer();
    convertor->assignTavikValue(cell, record);
  }
  IdentifierSnapshot snapshot(api, handle, 0, snapshotKind(storageType));
  snapshot.capture("MultiDimIdentifier::loadScalarFrom");
  if (!api->ValueAssignW(handle, nullptr, &record)) {
    const TavikException refusal("MultiDimIdentifier::loadScalarFrom", api);
    refuseWrite(w2a(name), refusal, snapshot, 1, 1, true, outcome.added);
  }
  bool held = !isDefault(storageType, record);
  if (!held && valueCount(*api, handle) > 0) {
    // The engine kept the default as a value: clearing takes emptying.
    if (removes && !api->IdentifierEmpty(handle))
      throw TavikException(
          "MultiDimIdentifier::loadScalarFrom::IdentifierEmpty", api);
    held = !removes;
  }
  outcome.rows = removes ? 0 : 1;
  outcome.before = snapshot.heldAt(0) ? 1 : 0;
  outcome.after = held ? 1 : 0;
  outcome.removed = outcome.before == 1 && !held ? 1 : 0;
}

}  // namespace Tavik
