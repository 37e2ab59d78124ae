#include "entry/FaultRecord.h"

#include <string>
#include <utility>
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

// A field's value while the record is assembled: text (UTF-8 or native),
// integer, count or flag; a missing one is NA.
struct Field {
  enum Type { Text, Native, Integer, Count, Flag, Integers, Texts };
  Field(const char* name, Type type, bool present, std::string text,
        int integer, double count)
      : name(name),
        type(type),
        present(present),
        text(std::move(text)),
        integer(integer),
        count(count) {}
  const char* name;
  Type type;
  bool present;
  std::string text;
  int integer;
  double count;
  std::vector<int> integers;
  std::vector<std::string> texts;
};

Field text(const char* name, bool present, const std::wstring& value) {
  std::string bytes;
  present = present && wideToUtf8(value.data(), value.size(), bytes);
  return Field{name, Field::Text, present, bytes, 0, 0};
}

Field text(const char* name, bool present, const std::string& value) {
  return Field{name, Field::Text, present, value, 0, 0};
}

Field native(const char* name, const std::string& value) {
  return Field{name, Field::Native, true, value, 0, 0};
}

Field integer(const char* name, bool present, int value) {
  return Field{name, Field::Integer, present, std::string(), value, 0};
}

Field count(const char* name, long long value) {
  return Field{name, Field::Count, value >= 0, std::string(), 0,
               static_cast<double>(value)};
}

Field flag(const char* name, bool value) {
  return Field{name, Field::Flag, true, std::string(), value ? 1 : 0, 0};
}

// Zero-based rows, one-based for R.
Field rows(const char* name, const std::vector<long>& values) {
  Field field{name, Field::Integers, true, std::string(), 0, 0};
  for (long value : values) field.integers.push_back(static_cast<int>(value) + 1);
  return field;
}

// UTF-8 texts; one that can't be converted is NA.
Field texts(const char* name, const std::vector<std::wstring>& values) {
  Field field{name, Field::Texts, true, std::string(), 0, 0};
  for (const std::wstring& value : values) {
    std::string bytes;
    field.texts.push_back(wideToUtf8(value.data(), value.size(), bytes)
                              ? bytes
                              : std::string(1, '\0'));
  }
  return field;
}

SEXP fieldValue(const Field& field) {
  switch (field.type) {
    case Field::Text:
    case Field::Native: {
      if (!field.present) return Rf_ScalarString(NA_STRING);
      const cetype_t encoding = field.type == Field::Text ? CE_UTF8 : CE_NATIVE;
      return Rf_ScalarString(Rf_mkCharLenCE(
          field.text.data(), static_cast<int>(field.text.size()), encoding));
    }
    case Field::Integer:
      return Rf_ScalarInteger(field.present ? field.integer : NA_INTEGER);
    case Field::Count:
      return Rf_ScalarReal(field.present ? field.count : NA_REAL);
    case Field::Integers: {
      SEXP made = Rf_allocVector(INTSXP, static_cast<R_xlen_t>(field.integers.size()));
      for (std::size_t i = 0; i < field.integers.size(); ++i)
        INTEGER(made)[i] = field.integers[i];
      return made;
    }
    case Field::Texts: {
      SEXP made = PROTECT(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(field.texts.size())));
      for (std::size_t i = 0; i < field.texts.size(); ++i) {
        const std::string& bytes = field.texts[i];
        SET_STRING_ELT(made, static_cast<R_xlen_t>(i),
                       bytes.size() == 1 && bytes[0] == '\0'
                           ? NA_STRING
                           : Rf_mkCharLenCE(bytes.data(), static_cast<int>(bytes.size()), CE_UTF8));
      }
      UNPROTECT(1);
      return made;
    }
    default: return Rf_ScalarLogical(field.integer);
  }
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
  Tavik::TavikFault fault;
  fault.kind = Tavik::TavikFault::Error;
  fault.problem = problem;
  return recordOf(fault, exception.what(), identifier);
}
