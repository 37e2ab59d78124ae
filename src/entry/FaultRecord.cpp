#include "entry/FaultRecord.h"

#include <string>
#include <vector>

#include "engine/TextConversion.h"
#include "rbridge/RGuard.h"

namespace {

const char* kindName(Tavik::TavikFault::Kind kind) {
  switch (kind) {
    case Tavik::TavikFault::Refused: return "refused";
    case Tavik::TavikFault::Label: return "label";
    case Tavik::TavikFault::Shape: return "shape";
    case Tavik::TavikFault::Text: return "text";
    case Tavik::TavikFault::Identifier: return "identifier";
    case Tavik::TavikFault::Error: return "error";
    case Tavik::TavikFault::BadLabel: return "bad_label";
    case Tavik::TavikFault::Duplicate: return "duplicate";
    default: return "unknown";
  }
}

const char* holdsName(Tavik::TavikFault::Holds holds) {
  switch (holds) {
    case Tavik::TavikFault::HoldsPrevious: return "previous";
    case Tavik::TavikFault::HoldsFirstRows: return "first_rows";
    case Tavik::TavikFault::HoldsSomePrevious: return "some_previous";
    case Tavik::TavikFault::HoldsOtherValues: return "other_values";
    case Tavik::TavikFault::HoldsAnotherValue: return "another_value";
    case Tavik::TavikFault::HoldsMaybeAnotherValue:
      return "maybe_another_value";
    default: return "";
  }
}

// A field's value while the record is assembled, made before R is called:
// texts (UTF-8 or native) with the missing ones marked, or numbers of an R
// type with their NA already in place.
struct Field {
  Field(const char* name, SEXPTYPE type) : name(name), type(type) {}
  const char* name;
  SEXPTYPE type;
  cetype_t encoding = CE_UTF8;
  std::vector<std::string> texts;
  std::vector<char> missing;
  std::vector<double> numbers;
};

void addText(Field& field, bool present, const std::string& bytes) {
  field.texts.push_back(bytes);
  field.missing.push_back(!present);
}

Field text(const char* name, bool present, const std::string& value) {
  Field field(name, STRSXP);
  addText(field, present, value);
  return field;
}

Field text(const char* name, bool present, const std::wstring& value) {
  std::string bytes;
  present = present && wideToUtf8(value.data(), value.size(), bytes);
  return text(name, present, bytes);
}

Field native(const char* name, const std::string& value) {
  Field field = text(name, true, value);
  field.encoding = CE_NATIVE;
  return field;
}

// UTF-8 texts; one that can't be converted is NA.
Field texts(const char* name, const std::vector<std::wstring>& values) {
  Field field(name, STRSXP);
  for (const std::wstring& value : values) {
    std::string bytes;
    addText(field, wideToUtf8(value.data(), value.size(), bytes), bytes);
  }
  return field;
}

Field number(const char* name, SEXPTYPE type, bool present, double value) {
  Field field(name, type);
  const double missing = type == REALSXP ? NA_REAL : NA_INTEGER;
  field.numbers.push_back(present ? value : missing);
  return field;
}

Field integer(const char* name, bool present, int value) {
  return number(name, INTSXP, present, value);
}

Field count(const char* name, long long value) {
  return number(name, REALSXP, value >= 0, static_cast<double>(value));
}

Field flag(const char* name, bool value) {
  return number(name, LGLSXP, true, value ? 1 : 0);
}

// Zero-based rows, one-based for R.
Field rows(const char* name, const std::vector<long>& values) {
  Field field(name, INTSXP);
  for (long value : values) field.numbers.push_back(static_cast<int>(value) + 1);
  return field;
}

SEXP fieldValue(const Field& field) {
  const bool strings = field.type == STRSXP;
  const std::size_t n = strings ? field.texts.size() : field.numbers.size();
  SEXP made = PROTECT(Rf_allocVector(field.type, static_cast<R_xlen_t>(n)));
  for (std::size_t i = 0; i < n; ++i) {
    if (strings) {
      const std::string& bytes = field.texts[i];
      SET_STRING_ELT(made, static_cast<R_xlen_t>(i),
                     field.missing[i]
                         ? NA_STRING
                         : Rf_mkCharLenCE(bytes.data(),
                                          static_cast<int>(bytes.size()),
                                          field.encoding));
    } else if (field.type == REALSXP) {
      REAL(made)[i] = field.numbers[i];
    } else {
      // Integers and flags alike: LOGICAL and INTEGER share their storage.
      INTEGER(made)[i] = static_cast<int>(field.numbers[i]);
    }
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
      SET_VECTOR_ELT(made, i, fieldValue(fields[i]));
    }
    Rf_setAttrib(made, R_NamesSymbol, names);
    Rf_setAttrib(made, R_ClassSymbol, Rf_mkString("tavik_fault"));
    UNPROTECT(2);
    return made;
  });
}

// Every record has the same fields, whatever its kind. A fault of no known
// kind, or a failure of another type, has only its description to give as
// its text.
SEXP recordOf(const Tavik::TavikFault& fault, const std::string& message,
              const std::wstring& identifier) {
  const bool label = fault.kind == Tavik::TavikFault::Label ||
                     fault.kind == Tavik::TavikFault::BadLabel;
  const bool described = fault.kind == Tavik::TavikFault::Unknown ||
                         fault.kind == Tavik::TavikFault::Error;
  std::vector<std::wstring> addedSets, addedLabels;
  for (const auto& entry : fault.added) {
    addedSets.push_back(entry.first);
    addedLabels.push_back(entry.second);
  }
  const std::wstring& name =
      fault.identifier.empty() ? identifier : fault.identifier;
  const char* holds = holdsName(fault.holds);
  // Rows and columns are one-based for R.
  return record({
      native("message", message),
      text("kind", true, std::string(kindName(fault.kind))),
      integer("code", fault.reported, fault.code),
      described ? native("text", message)
                : text("text", fault.reported, fault.text),
      text("identifier", !name.empty(), name),
      text("set", label || !fault.set.empty(), fault.set),
      text("label", label || !fault.set.empty(), fault.label),
      text("problem", !fault.problem.empty(), fault.problem),
      integer("row", fault.row >= 0, static_cast<int>(fault.row) + 1),
      integer("column", fault.column >= 0, fault.column + 1),
      count("expected", fault.expected),
      count("found", fault.found),
      flag("restored", fault.restored),
      text("holds", *holds != '\0', std::string(holds)),
      count("held", fault.held),
      count("previous", fault.previous),
      count("rows", fault.rows),
      integer("restore_code", fault.restoreReported, fault.restoreCode),
      text("restore_text", fault.restoreReported, fault.restoreText),
      text("reason", !fault.reason.empty(), fault.reason),
      rows("duplicate_rows", fault.duplicateRows),
      texts("added_sets", addedSets),
      texts("added_labels", addedLabels),
  });
}

}  // namespace

SEXP faultRecord(const Tavik::TavikException& exception,
                 const std::wstring& identifier) {
  return recordOf(exception.fault(), exception.what(), identifier);
}

SEXP errorRecord(const std::exception& exception, const char* problem,
                 const std::wstring& identifier) {
  Tavik::TavikFault fault(Tavik::TavikFault::Error);
  fault.problem = problem;
  return recordOf(fault, exception.what(), identifier);
}
