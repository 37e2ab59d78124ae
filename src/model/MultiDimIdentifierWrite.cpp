// Writing an identifier's data. Every row is converted and checked before
// the identifier is emptied, so bad input never costs the data it holds;
// the converted rows are kept, so writing is then only the engine's calls.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/Checkpoint.h"
#include "model/IValue.h"
#include "model/IdentifierSnapshot.h"
#include "model/MultiDimIdentifier.h"
#include "model/PendingElements.h"
#include "model/TupleCalls.h"
#include "model/TupleIndex.h"
#include "model/IWriteTable.h"
#include "model/WholeText.h"
#include "model/WriteBatch.h"

namespace Tavik {

namespace {

const int kInterruptEvery = 100000;

wchar_t loadBuf[300];
wchar_t loadScalarBuf[300];

std::string widthMismatch(const std::wstring& name, std::size_t dimensions,
                          int width) {
  char counts[128];
  std::snprintf(counts, sizeof counts,
                " has %u+1 dimensions, inserted data frame has %d columns",
                static_cast<unsigned int>(dimensions), width);
  return "Identifier Dimension/Data Frame Column mismatch:  " + w2a(name) +
         counts;
}

// The convertors of one transfer, fetched once: dimensions, then values.
struct Convertors {
  explicit Convertors(const MultiDimIdentifier& identifier) {
    for (const auto& column : identifier.columns)
      held.push_back(column->getConvertor());
    held.push_back(identifier.valueColumn->getConvertor());
    for (const auto& convertor : held) raw.push_back(convertor.get());
  }
  std::vector<std::shared_ptr<IValueConvertor>> held;
  std::vector<IValueConvertor*> raw;
};

// All rows of a table as the engine takes them: a tuple of element numbers
// per row, and the element of each row of an element-valued identifier.
// Other values are read from the table when written: numbers as they are,
// texts converted then (and only checked before). The buffers are filled
// by the conversion itself, not initialised first.
struct ConvertedRows {
  std::unique_ptr<int[]> tuples;
  std::unique_ptr<int[]> elements;
};

// One column of the table read in batches, in the form the write takes it
// in; a batch is fetched when a row asked for is not in the last one.
class ColumnCursor {
 public:
  static constexpr int kRows = 1024;

  ColumnCursor(R::IWriteTable& table, int column, CellForm form, int rows)
      : form(form), table(&table), column(column), rows(rows) {}

  // Where row's cell is in batch.
  std::size_t at(int row) {
    if (!batch.holds(row))
      table->fetch(column, form, row, std::min(kRows, rows - row), batch);
    return static_cast<std::size_t>(row - batch.first);
  }

  CellForm form;
  WriteBatch batch;

 private:
  R::IWriteTable* table;
  int column;
  int rows;
};

// The form the write reads a column in: labels as keys, numbers as they
// are (an integer set's too, its convertor finds their elements), text
// values checked before the write and converted when written.
CellForm formOf(const ColumnBase& column, const IValueConvertor& convertor) {
  switch (column.getType()) {
    case ValueType::Double: return CellForm::Doubles;
    case ValueType::Integer: return CellForm::Integers;
    default:
      return convertor.hasStableText() ? CellForm::Keys : CellForm::TextChecks;
  }
}

// The element of a cell of a dimension (value false) or of an element
// value, without adding anything to a set: false while its label waits to
// be added.
bool cellElement(IValueConvertor& convertor, const Value& cell, bool value,
                 PendingElements& pending, int& element) {
  if (!value) return convertor.checkTavikIndex(cell, pending, element);
  tagTavikValueW record;
  const bool done = convertor.checkTavikValue(cell, pending, record);
  element = record.Int;
  return done;
}

// The same once the waiting labels are in their sets.
int addedCellElement(IValueConvertor& convertor, const Value& cell,
                     bool value) {
  if (value) {
    tagTavikValueW record;
    convertor.assignTavikValue(cell, record);
    return record.Int;
  }
  std::vector<int> one;
  convertor.assignTavikIndex(cell, one);
  return one.front();
}

// The elements of one column's cells, each distinct cell looked up once: a
// label column by its keys, an integer column by its value less the
// smallest the column started with. known holds the element of every key
// looked up (kUnknown otherwise), so the rows of a batch find theirs by a
// plain index; the rest take the slow road through the convertor.
struct ColumnElements {
  enum State : unsigned char { Unseen, Known, Waiting };
  static constexpr int kUnknown = INT_MIN;
  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
  // Integers are indexed up to this far above the base.
  static constexpr std::size_t kMostIntegers = std::size_t(1) << 20;

  R::IWriteTable* table = nullptr;
  int column = 0;
  bool keyed = false;    // a Keys column
  bool counted = false;  // an Integers column with its base set
  unsigned int base = 0;
  std::vector<int> known;
  std::vector<int> elements;  // a waiting label's number among the pending
  std::vector<State> states;

  std::size_t keyOf(const WriteBatch& batch, std::size_t at) const {
    if (keyed) return static_cast<unsigned int>(batch.keys[at]);
    if (!counted) return kNoKey;
    const std::size_t key =
        static_cast<unsigned int>(batch.integers[at]) - base;
    return key < kMostIntegers ? key : kNoKey;
  }

  // An integer column's keys start at the smallest of its first rows.
  void countFrom(const int* values, std::size_t rows) {
    bool any = false;
    int least = 0;
    for (std::size_t i = 0; i < rows; ++i)
      if (values[i] != kMissingInteger && (!any || values[i] < least)) {
        least = values[i];
        any = true;
      }
    counted = any;
    base = static_cast<unsigned int>(least);
  }

  // The element of the cell at in batch; false while its label waits to be
  // added to its set. A value names an element the set must already have.
  bool elementOf(const WriteBatch& batch, std::size_t at,
                 IValueConvertor& convertor, bool value,
                 PendingElements& pending, int& element) {
    const std::size_t k = keyOf(batch, at);
    Value cell;
    if (!keyed) cell.integer = batch.integers + at;
    if (k == kNoKey) return cellElement(convertor, cell, value, pending, element);
    if (k >= states.size()) {
      // Keys are numbered as met, so they come nearly in order.
      const std::size_t size =
          std::max(k + 1, std::min(states.size() * 2, kMostIntegers));
      states.resize(size, Unseen);
      elements.resize(size);
      known.resize(size, kUnknown);
    }
    if (states[k] != Unseen) {
      element = elements[k];
      return states[k] == Known;
    }
    if (keyed) cell.str = table->keyText(column, static_cast<int>(k));
    const bool done = cellElement(convertor, cell, value, pending, element);
    states[k] = done ? Known : Waiting;
    elements[k] = element;
    if (done) known[k] = element;
    return done;
  }

  // The elements of the cells of batch from at on, up to rows of them, into
  // out (a stride apart), up to the first cell not known yet: the number
  // of cells converted.
  std::size_t knownElements(const WriteBatch& batch, std::size_t at,
                            std::size_t rows, int* out,
                            std::size_t stride) const {
    if (!keyed && !counted) return 0;
    const int* table = known.data();
    const std::size_t size = known.size();
    const int* cells = (keyed ? batch.keys : batch.integers) + at;
    const unsigned int from = keyed ? 0u : base;
    for (std::size_t i = 0; i < rows; ++i) {
      const std::size_t k = static_cast<unsigned int>(cells[i]) - from;
      if (k >= size || table[k] == kUnknown) return i;
      out[i * stride] = table[k];
    }
    return rows;
  }

  // After the waiting labels were added to their sets.
  int addedElementOf(const WriteBatch& batch, std::size_t at,
                     IValueConvertor& convertor, bool value) {
    const std::size_t k = keyOf(batch, at);
    Value cell;
    if (!keyed) cell.integer = batch.integers + at;
    if (k == kNoKey) return addedCellElement(convertor, cell, value);
    if (states[k] != Known) {
      if (keyed) cell.str = table->keyText(column, static_cast<int>(k));
      elements[k] = known[k] = addedCellElement(convertor, cell, value);
      states[k] = Known;
    }
    return elements[k];
  }
};

// The columns of one write as it reads them: dimensions, then the value.
struct WriteColumns {
  WriteColumns(R::IWriteTable& table, int rows,
               const MultiDimIdentifier& identifier,
               const Convertors& convertors) {
    const std::size_t n = identifier.columns.size();
    cells.resize(n + 1);
    for (std::size_t k = 0; k <= n; ++k) {
      const ColumnBase& column =
          k < n ? *identifier.columns[k] : *identifier.valueColumn;
      const CellForm form = formOf(column, *convertors.raw[k]);
      cursors.emplace_back(table, static_cast<int>(k), form, rows);
      cells[k].table = &table;
      cells[k].column = static_cast<int>(k);
      cells[k].keyed = form == CellForm::Keys;
    }
  }

  // Whether column k's cells are elements looked up by key.
  bool looksUp(std::size_t k) const {
    return cursors[k].form == CellForm::Keys ||
           cursors[k].form == CellForm::Integers;
  }

  // The element of column k's cell in row, which at() has fetched; false
  // while its label waits to be added to its set.
  bool checkElement(std::size_t k, std::size_t at, IValueConvertor& convertor,
                    bool value, PendingElements& pending, int& element) {
    return cells[k].elementOf(cursors[k].batch, at, convertor, value, pending,
                              element);
  }

  // The elements of column k's known cells from row first on, which at()
  // has fetched, up to row end, into out (a stride apart): the first row
  // whose cell is not known yet, or end.
  std::size_t knownElements(std::size_t k, std::size_t first, std::size_t end,
                            int* out, std::size_t stride) {
    if (!looksUp(k)) return first;
    const WriteBatch& batch = cursors[k].batch;
    const std::size_t at = first - static_cast<std::size_t>(batch.first);
    if (cursors[k].form == CellForm::Integers && !cells[k].counted)
      cells[k].countFrom(batch.integers + at, end - first);
    return first +
           cells[k].knownElements(batch, at, end - first, out, stride);
  }

  // The same once the waiting labels are in their sets.
  int addedElement(std::size_t k, int row, IValueConvertor& convertor,
                   bool value) {
    const std::size_t at = cursors[k].at(row);
    return cells[k].addedElementOf(cursors[k].batch, at, convertor, value);
  }

  std::vector<ColumnCursor> cursors;
  std::vector<ColumnElements> cells;
};

// The rows whose labels wait to be added to their sets: the row, and a bit
// per dimension whose number in the tuple stands for a waiting label.
struct WaitingRows {
  std::vector<int> rows;
  std::vector<std::uint32_t> masks;  // per table row; empty when none waits
};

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

// Values taken from the table as they are written.
bool isDirect(MultiDimIdentifier::StorageType kind) {
  return kind == MultiDimIdentifier::Double ||
         kind == MultiDimIdentifier::Integer;
}

// Converts every row without writing or adding anything: a missing label
// (mode 0), a label the engine can't take or a cell that can't be
// converted stops here. Labels the sets may gain are noted in pending, and
// their rows in waiting; finishRows adds them. Each distinct label is
// converted once. A row that removes its tuple has no value to convert.
//
// Rows go a batch at a time, each column's known cells by a loop of their
// own; the rows with a cell not looked up yet are then converted one by
// one, in order, so labels are noted and faults found as row by row.
void convertRows(R::IWriteTable& table, int rows, Convertors& convertors,
                 MultiDimIdentifier::StorageType kind, const int* remove,
                 ConvertedRows& converted, WriteColumns& columns,
                 PendingElements& pending, WaitingRows& waiting) {
  const std::size_t n = convertors.raw.size() - 1;
  const std::size_t count = static_cast<std::size_t>(rows);
  converted.tuples.reset(new int[count * n + 1]);
  for (auto* convertor : convertors.raw) convertor->beginTransfer();
  std::vector<ColumnCursor>& cursors = columns.cursors;
  const bool direct = isDirect(kind);
  const bool elements = !direct && kind != MultiDimIdentifier::String;
  if (elements) converted.elements.reset(new int[count + 1]);
  if (count > 0) {
    // Label columns and plain numbers are read before any row, so a column
    // of the wrong kind among them is reported first.
    for (std::size_t k = 0; k <= n; ++k)
      if (cursors[k].form == CellForm::Keys) cursors[k].at(0);
    if (direct) cursors[n].at(0);
  }

  // One row on its own: its cells looked up, missing labels noted.
  std::vector<std::size_t> at(n + 1);
  auto convertRow = [&](std::size_t r) {
    const int row = static_cast<int>(r);
    const bool removes = remove != nullptr && remove[r] != 0;
    // Every cell of the row is read before its labels are looked up.
    for (std::size_t k = 0; k < n; ++k) at[k] = cursors[k].at(row);
    if (!removes && !direct) at[n] = cursors[n].at(row);
    int* tuple = converted.tuples.get() + r * n;
    std::uint32_t mask = 0;
    int element = 0;  // a row that removes its tuple has none
    std::size_t k = 0;
    try {
      for (; k < n; ++k)
        if (!columns.checkElement(k, at[k], *convertors.raw[k], false, pending,
                                  tuple[k]))
          mask |= std::uint32_t(1) << (k < 31 ? k : 31);
      if (elements && !removes)
        columns.checkElement(n, at[n], *convertors.raw[n], true, pending,
                             element);
    } catch (const TavikException& refused) {
      // A label the set lacks or can't take is reported with the cell it
      // came from.
      const TavikFault::Kind fault = refused.fault().kind;
      if ((fault == TavikFault::Label || fault == TavikFault::BadLabel) &&
          refused.fault().row < 0)
        throw refused.at(static_cast<long>(r), static_cast<int>(k));
      throw;
    }
    if (mask != 0) {
      if (waiting.masks.empty()) waiting.masks.assign(count, 0u);
      waiting.masks[r] = mask;
      waiting.rows.push_back(row);
    }
    if (elements) converted.elements[r] = element;
  };
  // The known elements of values from row from on, up to the first row
  // whose value is not known yet; a row that removes its tuple has none.
  auto knownValues = [&](std::size_t from, std::size_t to) {
    int* values = converted.elements.get();
    if (remove == nullptr)
      return columns.knownElements(n, from, to, values + from, 1);
    for (std::size_t r = from; r < to; ++r) {
      if (remove[r] == 0) return r;
      values[r] = 0;
    }
    return to;
  };

  const std::size_t most = static_cast<std::size_t>(ColumnCursor::kRows);
  std::vector<std::size_t> done(n + 1);
  for (std::size_t first = 0; first < count;) {
    // The rows every column's batch holds; a value's batch is fetched at
    // its row, after the dimensions', as a row at a time would.
    std::size_t end = std::min(count, first + most);
    for (std::size_t k = 0; k < n; ++k) {
      const WriteBatch& batch = cursors[k].batch;
      cursors[k].at(static_cast<int>(first));
      end = std::min(end, static_cast<std::size_t>(batch.first + batch.rows));
    }
    if (!direct)
      for (std::size_t r = first; r < end; ++r) {
        if (remove != nullptr && remove[r] != 0) continue;
        if (cursors[n].batch.holds(static_cast<int>(r))) continue;
        if (r > first) {
          end = r;
          break;
        }
        cursors[n].at(static_cast<int>(r));
      }

    // Each column's cells are converted up to the first one not known yet
    // (done); the earliest such row is then converted on its own, which
    // looks its cells up, and the columns stopped there go on after it.
    std::size_t next = first;
    for (std::size_t k = 0; k <= n; ++k) done[k] = first;
    for (;;) {
      std::size_t row = end;
      for (std::size_t k = 0; k < n; ++k) {
        if (done[k] <= next)
          done[k] = columns.knownElements(k, next, end,
                                          converted.tuples.get() + next * n + k, n);
        row = std::min(row, done[k]);
      }
      if (elements) {
        if (done[n] <= next) done[n] = knownValues(next, end);
        row = std::min(row, done[n]);
      }
      if (row >= end) break;
      convertRow(row);
      next = row + 1;
    }
    if (first / kInterruptEvery != end / kInterruptEvery)
      table.checkInterrupt();
    first = end;
  }
}

// Adds the waiting labels to their sets and converts the rows that use
// them again, now with their elements.
void finishRows(Convertors& convertors, const int* remove,
                ConvertedRows& converted,
                WriteColumns& columns, PendingElements& pending,
                const WaitingRows& waiting) {
  if (waiting.rows.empty()) return;
  const std::size_t n = convertors.raw.size() - 1;
  pending.addAll();
  for (int r : waiting.rows) {
    int* tuple = converted.tuples.get() + static_cast<std::size_t>(r) * n;
    for (std::size_t k = 0; k < n; ++k)
      tuple[k] = columns.addedElement(k, r, *convertors.raw[k], false);
    if (converted.elements && (remove == nullptr || remove[r] == 0))
      converted.elements[r] =
          columns.addedElement(n, r, *convertors.raw[n], true);
  }
}

IdentifierSnapshot::Kind snapshotKind(MultiDimIdentifier::StorageType kind) {
  switch (kind) {
    case MultiDimIdentifier::Double: return IdentifierSnapshot::Numbers;
    case MultiDimIdentifier::String: return IdentifierSnapshot::Texts;
    default: return IdentifierSnapshot::Integers;
  }
}

std::string count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The engine refused a call after the identifier's data started to change:
// the old data goes back, and the error says what the identifier holds.
// Labels the write added stay in their sets and are named in the fault.
[[noreturn]] void refuseWrite(const std::string& name,
                              const TavikException& refusal,
                              IdentifierSnapshot& snapshot, std::size_t changed,
                              const std::string& written, long long rows,
                              bool replace,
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
    throw TavikException(message, fault);
  }
  message += " now holds ";
  if (!snapshot.emptied()) {
    fault.holds = replace ? TavikFault::HoldsFirstRows
                          : TavikFault::HoldsOtherValues;
    fault.held = static_cast<long long>(changed);
    message += written + ".";
  } else {
    fault.holds = TavikFault::HoldsSomePrevious;
    fault.held = static_cast<long long>(snapshot.restored());
    message += count(snapshot.restored(), "value", "values") + " of its " +
               std::to_string(snapshot.size()) + " previous ones.";
  }
  throw TavikException(message, fault);
}

// The engine's count of an identifier's values; -1 when it has none.
long valueCount(ITavik& api, int handle) {
  int card = -1;
  return api.ValueCard(handle, &card) && card >= 0 ? card : -1;
}

[[noreturn]] void refuseDuplicate(const TupleIndex& index) {
  TavikFault fault(TavikFault::Duplicate);
  fault.duplicateRows = index.rowsLike(index.firstRepeat());
  fault.row = fault.duplicateRows.front();
  throw TavikException("A tuple is given in more than one row (rows " +
                           std::to_string(fault.duplicateRows[0] + 1) + " and " +
                           std::to_string(fault.duplicateRows[1] + 1) + ")",
                       fault);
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
        widthMismatch(name, n, width),
        TavikFault::shape("width", static_cast<long long>(n) + 1, width));
  const std::size_t total = rows > 0 ? static_cast<std::size_t>(rows) : 0;
  const int* remove = writeOptions.remove;

  Convertors convertors(*this);
  ConvertedRows converted;
  WriteColumns columns(table, rows, *this, convertors);
  PendingElements pending;
  WaitingRows waiting;
  convertRows(table, rows, convertors, storageType, remove, converted, columns,
              pending, waiting);

  // Tuples given twice are found before any label is added. With the last
  // row's rule every row is written in order, as the engine's own rule
  // has the last one win; only with rows that remove their tuple (not
  // written when replacing) is a tuple written from its last row alone.
  const TupleIndex index(converted.tuples.get(), n, total, waiting.masks);
  std::vector<char> superseded;
  if (index.firstRepeat() >= 0) {
    if (!writeOptions.lastOfDuplicates) refuseDuplicate(index);
    superseded.assign(total, 1);
    for (std::size_t r = 0; r < total; ++r)
      if (index.lastOf(r) == static_cast<long>(r)) superseded[r] = 0;
  }
  finishRows(convertors, remove, converted, columns, pending, waiting);
  outcome.added = pending.added();

  // Per row: 0 a value, 1 the default, 2 removes its tuple. Made before
  // the identifier changes, as everything that may run out of memory.
  std::vector<char> state(total, 0);

  // Kept before anything changes: a refusal below puts it back. A
  // replacing write keeps all the data, an update the values it changes.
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
  const WriteBatch& numbers = columns.cursors[n].batch;
  const double* doubles =
      storageType == Double && rows > 0 ? numbers.doubles : nullptr;
  const int* integers =
      storageType == Integer && rows > 0 ? numbers.integers : nullptr;
  ColumnCursor texts(table, static_cast<int>(n), CellForm::Texts, rows);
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
      const std::size_t done = static_cast<std::size_t>(r);
      refuseWrite(w2a(name), refusal, snapshot, done,
                  replace ? "the first " + count(done, "row", "rows") +
                                " of the " + std::to_string(rows) + " written"
                          : "other values in some of the tuples written",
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

// Counts what the engine holds now against the safety copy. An engine
// that keeps a default it was given as a value shows in its count; a tuple
// an NA was to remove is then taken out by emptying and writing back.
void MultiDimIdentifier::countOutcome(bool replace, const TupleIndex& index,
                                      const std::vector<char>& superseded,
                                      const std::vector<char>& state,
                                      IdentifierSnapshot& snapshot,
                                      long cardBefore, const int* tuples) {
  const std::size_t n = domain.size();
  // Rows by state: values, defaults, removals.
  long states[3] = {0, 0, 0};
  for (std::size_t r = 0; r < state.size(); ++r)
    if (superseded.empty() || !superseded[r])
      ++states[static_cast<unsigned char>(state[r])];
  const long values = states[0], defaults = states[1], removals = states[2];
  long cardAfter = valueCount(*api, handle);
  if (replace) {
    const bool keeps = cardAfter > values;
    long removed = 0;
    if (snapshot.size() > 0 &&
        index.sameAs(snapshot.tupleAt(0), snapshot.size()))
      // Every tuple held before was given, in its own row.
      removed = removals + (keeps ? 0 : defaults);
    else if (snapshot.size() > 0)
      index.findEach(snapshot.tupleAt(0), snapshot.size(),
                     [&](std::size_t, long at) {
                       if (at < 0 || state[at] == 2 ||
                           (state[at] == 1 && !keeps))
                         ++removed;
                     });
    outcome.before = static_cast<long>(snapshot.size());
    outcome.after = cardAfter >= 0 ? cardAfter : values;
    outcome.removed = removed;
    return;
  }

  // Given tuples that held a value before and hold none after, and the
  // other way round.
  auto tally = [&](bool keeps, long& removed, long& added) {
    removed = added = 0;
    for (std::size_t r = 0; r < state.size(); ++r) {
      if (!superseded.empty() && superseded[r]) continue;
      const bool before = snapshot.heldAt(r);
      const bool after = state[r] == 0 || (state[r] == 1 && keeps);
      if (before && !after) ++removed;
      if (!before && after) ++added;
    }
  };
  long removed = 0, added = 0;
  tally(false, removed, added);
  bool keeps = false;
  if (cardBefore >= 0 && cardAfter >= 0 && cardAfter > cardBefore - removed + added) {
    keeps = true;
    tally(true, removed, added);
  }
  if (removals > 0 && (keeps || cardBefore < 0 || cardAfter < 0)) {
    std::set<std::vector<int>> absent;
    for (std::size_t r = 0; r < state.size(); ++r)
      if (state[r] == 2 && (superseded.empty() || !superseded[r]))
        absent.emplace(tuples + r * n, tuples + (r + 1) * n);
    IdentifierSnapshot fresh(api, handle, n, snapshot.kind());
    if (!fresh.removeKept(absent)) {
      TavikFault fault = fresh.failureFault();
      fault.added = outcome.added;
      throw TavikException("The engine refused to remove the tuples of " +
                               w2a(name) + " given as NA (" +
                               fresh.failure() + ")",
                           fault);
    }
    cardAfter = valueCount(*api, handle);
  }
  outcome.before = cardBefore;
  outcome.after = cardAfter >= 0 ? cardAfter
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
    refuseWrite(w2a(name), refusal, snapshot, 1, "", 1, true, outcome.added);
  }
  bool held = !isDefault(storageType, record);
  if (!held && valueCount(*api, handle) > 0) {
    // The engine kept the default as a value: clearing takes emptying.
    if (removes && !api->IdentifierEmpty(handle))
      throw TavikException("MultiDimIdentifier::loadScalarFrom::IdentifierEmpty",
                           api);
    held = !removes;
  }
  outcome.rows = removes ? 0 : 1;
  outcome.before = snapshot.heldAt(0) ? 1 : 0;
  outcome.after = held ? 1 : 0;
  outcome.removed = outcome.before == 1 && !held ? 1 : 0;
}

}  // namespace Tavik
