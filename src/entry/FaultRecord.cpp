/*
 * Turns engine faults and other C++ failures into R lists of class "tavik_fault". faultRecord maps
 * a TavikFault onto a fixed sequence of named fields, giving NA for each value the fault lacks and
 * shifting rows and columns to one-based. errorRecord wraps any other std::exception as kind
 * "error". Fields are gathered as plain C++ Field values, and record builds the R vectors from
 * them in one pass.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "entry/CallGlue.h"
#include "rbridge/RGuard.h"

namespace {

using Tavik::TavikFault;

// In the order of TavikFault::Kind and TavikFault::Holds.
const char* const kKindNames[] = {"unknown", "refused",   "label",
                                  "shape",   "text",      "identifier",
                                  "error",   "bad_label", "duplicate"};
// Index 0 is the empty name, which faultRecord turns into an NA "holds" field.
const char* const kHoldsNames[] = {"",
                                   "previous",
                                   "first_rows",
                                   "some_previous",
                                   "other_values",
                                   "another_value",
                                   "maybe_another_value"};
// Both tables are indexed directly by the enum value, so adding an enumerator without a name here
// stops the build.
static_assert(std::size(kKindNames) == TavikFault::Duplicate + 1u);
static_assert(std::size(kHoldsNames) ==
              TavikFault::HoldsMaybeAnotherValue + 1u);

// A field made before R is called: texts, or numbers of an R type.
struct Field {
  const char* name;
  SEXPTYPE type;
  // texts and missing run in parallel, one entry per element; numbers is used only when type is
  // not STRSXP.
  std::vector<std::string> texts;
  std::vector<char> missing;
  std::vector<double> numbers;
  cetype_t encoding = CE_UTF8;
};

Field text(const char* name, bool present, const std::string& bytes,
           cetype_t encoding = CE_UTF8) {
  return Field{name, STRSXP, {bytes}, {!present}, {}, encoding};
}

// UTF-8 texts; one that can't be converted is NA, as are all when absent.
Field texts(const char* name, const std::vector<std::wstring>& values,
            bool present = true) {
  Field field{name, STRSXP, {}, {}, {}};
  for (const std::wstring& value : values) {
    std::string bytes;
    // When present is false, no conversion is tried and every entry is NA; bytes is still pushed
    // so that texts and missing stay aligned.
    field.missing.push_back(
        !(present && wideToUtf8(value.data(), value.size(), bytes)));
    field.texts.push_back(bytes);
  }
  return field;
}

Field number(const char* name, SEXPTYPE type, bool present, double value) {
  return Field{name, type, {}, {}, {present ? value : NA_REAL}};
}

SEXP fieldValue(const Field& field) {
  if (field.type != STRSXP) {
    // Made as doubles: NA_REAL becomes the NA of the field's type.
    SEXP made = PROTECT(Rf_allocVector(REALSXP, field.numbers.size()));
    std::copy(field.numbers.begin(), field.numbers.end(), REAL(made));
    // Worked: restored 1 becomes TRUE as LGLSXP, and a row of 5.0 becomes 5L as INTSXP.
    made = Rf_coerceVector(made, field.type);
    UNPROTECT(1);
    return made;
  }
  SEXP made = PROTECT(Rf_allocVector(STRSXP, field.texts.size()));
  for (std::size_t i = 0; i < field.texts.size(); ++i) {
    const std::string& bytes = field.texts[i];
    SET_STRING_ELT(made, static_cast<R_xlen_t>(i),
                   field.missing[i]
                       ? NA_STRING
                       : Rf_mkCharLenCE(bytes.data(),
                                        static_cast<int>(bytes.size()),
                                        field.encoding));
  }
  UNPROTECT(1);
  return made;
}

SEXP record(const std::vector<Field>& fields) {
  return R::guardR([&] {
    const R_xlen_t n = static_cast<R_xlen_t>(fields.size());
    SEXP made = PROTECT(Rf_allocVector(VECSXP, n));
    SEXP names = PROTECT(Rf_allocVector(STRSXP, n));
    for (R_xlen_t i = 0; i < n; ++i) {
      SET_STRING_ELT(names, i, Rf_mkChar(fields[i].name));
      // Each element goes into the protected list at once, so it stays protected while the next
      // field allocates.
      SET_VECTOR_ELT(made, i, fieldValue(fields[i]));
    }
    Rf_setAttrib(made, R_NamesSymbol, names);
    Rf_setAttrib(made, R_ClassSymbol, Rf_mkString("tavik_fault"));
    UNPROTECT(2);
    return made;
  });
}

}  // namespace

// Every record has the same fields.
SEXP faultRecord(const TavikFault& fault, const std::string& message,
                 const std::wstring& identifier) {
  // For label kinds, set and label are marked present even when empty.
  const bool label =
      fault.kind == TavikFault::Label || fault.kind == TavikFault::BadLabel;
  // For Unknown and Error faults, the "text" field repeats the exception's message instead of
  // fault.text.
  const bool described =
      fault.kind == TavikFault::Unknown || fault.kind == TavikFault::Error;
  std::vector<std::wstring> addedSets, addedLabels;
  for (const auto& entry : fault.added) {
    addedSets.push_back(entry.first);
    addedLabels.push_back(entry.second);
  }
  // Duplicate rows arrive zero-based and go to R one-based: rows {0, 3} become c(1L, 4L), and none
  // gives integer(0).
  Field duplicateRows{"duplicate_rows", INTSXP, {}, {}, {}};
  for (long row : fault.duplicateRows)
    duplicateRows.numbers.push_back(static_cast<int>(row) + 1);
  // The fault's own identifier wins; when it and the argument are both empty, the field is NA.
  const std::wstring& name =
      fault.identifier.empty() ? identifier : fault.identifier;
  // In the fields below, a negative row, column, expected, found, held, previous or rows marks an
  // absent value, so a row of 4 reads 5 and a row of -1 reads NA.
  const std::string holds = kHoldsNames[fault.holds];
  // Rows and columns are one-based for R.
  return record({
      text("message", true, message, CE_NATIVE),
      text("kind", true, kKindNames[fault.kind]),
      number("code", INTSXP, fault.reported, fault.code),
      described ? text("text", true, message, CE_NATIVE)
                : texts("text", {fault.text}, fault.reported),
      texts("identifier", {name}, !name.empty()),
      texts("set", {fault.set}, label || !fault.set.empty()),
      texts("label", {fault.label}, label || !fault.set.empty()),
      text("problem", !fault.problem.empty(), fault.problem),
      number("row", INTSXP, fault.row >= 0, static_cast<int>(fault.row) + 1),
      number("column", INTSXP, fault.column >= 0, fault.column + 1),
      number("expected", REALSXP, fault.expected >= 0, fault.expected),
      number("found", REALSXP, fault.found >= 0, fault.found),
      number("restored", LGLSXP, true, fault.restored ? 1 : 0),
      text("holds", !holds.empty(), holds),
      number("held", REALSXP, fault.held >= 0, fault.held),
      number("previous", REALSXP, fault.previous >= 0, fault.previous),
      number("rows", REALSXP, fault.rows >= 0, fault.rows),
      number("restore_code", INTSXP, fault.restoreReported, fault.restoreCode),
      texts("restore_text", {fault.restoreText}, fault.restoreReported),
      text("reason", !fault.reason.empty(), fault.reason),
      duplicateRows,
      texts("added_sets", addedSets),
      texts("added_labels", addedLabels),
  });
}

SEXP errorRecord(const std::exception& failure, const char* problem,
                 const std::wstring& identifier) {
  // Kind Error makes faultRecord put failure.what() in both "message" and "text".
  TavikFault fault(TavikFault::Error);
  fault.problem = problem;
  return faultRecord(fault, failure.what(), identifier);
}
