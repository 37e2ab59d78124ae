// What went wrong, as fields: the R functions word every message of their
// own from these and never read the exception's text.
#ifndef TAVIK4R_ENGINE_TAVIKFAULT_H
#define TAVIK4R_ENGINE_TAVIKFAULT_H

#include <string>
#include <utility>
#include <vector>

namespace Tavik {

struct TavikFault {
  enum Kind {
    Unknown,     // nothing more is known
    Refused,     // the engine refused a call: code and text
    Label,       // a label a set lacks: set, label, row and column
    Shape,       // the data does not fit the identifier: problem
    Text,        // a text that can't be converted: row, column, problem
    Identifier,  // the engine does not know the identifier
    Error,       // any other failure: text holds its description
    BadLabel,    // a label its set can't take: set, label, reason, row, column
    Duplicate,   // a tuple given in more than one row: duplicateRows
  };

  // What an identifier holds after the engine refused a write and then
  // its restore: held and previous count values, rows the rows written.
  enum Holds {
    HoldsUnknown,
    HoldsPrevious,            // the restore put the old data back
    HoldsFirstRows,           // the first `held` of the `rows` written
    HoldsSomePrevious,        // `held` of its `previous` values
    HoldsOtherValues,         // other values in some tuples written
    HoldsAnotherValue,        // a scalar holds another value
    HoldsMaybeAnotherValue,   // a scalar may hold another value
  };

  explicit TavikFault(Kind kind = Unknown) : kind(kind) {}

  // Data that does not fit: which problem, the count expected and found.
  static TavikFault shape(const char* problem, long long expected,
                          long long found) {
    TavikFault fault(Shape);
    fault.problem = problem;
    fault.expected = expected;
    fault.found = found;
    return fault;
  }

  Kind kind;
  bool reported = false;  // Refused: the engine gave code and text
  int code = 0;           // Refused: the engine's error code
  std::wstring text;      // Refused: the engine's error text
  std::wstring identifier;
  std::wstring set;       // Label: the set's name
  std::wstring label;     // Label: the label as written
  // Shape and Text: which problem ("width", "lengths", "scalar_width",
  // "no_row", "too_many_rows"; "bytes", "utf8", "native").
  std::string problem;
  long row = -1;          // zero-based; -1 when not known
  int column = -1;        // zero-based; -1 when not known
  // Shape: the number of columns or rows expected and found.
  long long expected = -1;
  long long found = -1;
  bool restored = false;  // Refused during a write: the old data is back
  Holds holds = HoldsUnknown;
  long long held = -1;
  long long previous = -1;
  long long rows = -1;
  // The engine's refusal of the restore itself.
  bool restoreReported = false;
  int restoreCode = 0;
  std::wstring restoreText;
  // BadLabel: why the engine can't take the label, as a token the R side
  // words ("empty", "integer_range").
  std::string reason;
  // Labels the failed write added to sets before it stopped: set, label.
  std::vector<std::pair<std::wstring, std::wstring>> added;
  // Duplicate: every zero-based row of the repeated tuple.
  std::vector<long> duplicateRows;
};

}  // namespace Tavik

#endif
