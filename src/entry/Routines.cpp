// The .Call routines: entry points raise failures, the R functions' routines
// return them as records, and the engine's refusals are false.
#include <Rcpp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FileKind.h"
#include "engine/LibraryHandle.h"
#include "engine/LoadedTavikAPI.h"
#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "entry/CallGlue.h"
#include "entry/Routines.h"
#include "model/IValue.h"
#include "model/IdentifierDescription.h"
#include "model/SetLabels.h"
#include "model/TavikEnvironment.h"
#include "model/TavikSpace.h"
#include "rbridge/ProgressBar.h"
#include "rbridge/RConversions.h"
#include "rbridge/ReadTable.h"
#include "rbridge/WriteTable.h"

namespace {

Tavik::TavikResources& resources() {
  return Tavik::TavikEnvironmentState::getTavikResources();
}

// A path too long for the loader would crash it: refused before any change.
void checkPath(const std::wstring& path, const char* what) {
  if (path.size() > Tavik::maxPathLength())
    throw std::length_error(std::string("The ") + what + " path is " +
                            std::to_string(path.size()) +
                            " characters long; this system takes paths of "
                            "at most " +
                            std::to_string(Tavik::maxPathLength()));
}

bool loadTavik(const std::wstring& libraryPath) {
  checkPath(libraryPath, "library");
  if (resources().loadTavikAPI(libraryPath)) return true;
  // Narrow text only: a wide write would silence R's own output.
  std::cout << "Couldn't load TAVIK library in " + w2a(libraryPath)
            << std::endl;
  return false;
}

bool openProject(std::wstring projectPath) {
  checkPath(projectPath, "project");
  Tavik::TavikResources& state = resources();
  if (!state.api) {
    std::cout << "Load Tavik library first.." << std::endl;
    return false;
  }
  // Opening over an open project would leave it open and its sets cached.
  if (state.projectOpen() && !state.closeProject()) return false;
  // A device would hang the engine; the engine judges what fileKind can't.
  try {
    if (Tavik::fileKind(w2a(projectPath)) == Tavik::FileKind::Device)
      return false;
  } catch (const std::runtime_error&) {
  }
  int handle = 0;
  if (!state.api->ProjectOpen(&projectPath[0], &handle) || handle == 0)
    return false;
  state.projectOpened(handle, projectPath);
  return true;
}

std::wstring loadedLibrary() {
  return resources().api ? resources().api->LibraryPath() : std::wstring();
}

// A path for R's messages, or NA when there is none.
Rcpp::String pathString(const std::wstring& path) {
  std::string bytes;
  if (path.empty() || !wideToUtf8(path.data(), path.size(), bytes))
    return Rcpp::String(NA_STRING);
  return Rcpp::String(bytes, CE_UTF8);
}

// The R side of a scalar transfer: the value read or the one to write.
class Scalar : public Tavik::IValue {
 public:
  // source, the data to write, is kept alive by the caller.
  explicit Scalar(SEXP source = R_NilValue) : source(source) {}

  void setupValueType(const Tavik::ValueType& given) override {
    if (given != Tavik::ValueType::String &&
        given != Tavik::ValueType::Double &&
        given != Tavik::ValueType::Integer)
      throw std::runtime_error("setupColumn: unexpected type");
    type = given;
  }

  void addValue(const Tavik::CellBatch& cell) override {
    read = R::makeCollector(type, "Value");
    read->append(cell);
  }

  void getValue(Tavik::Value& value) override {
    if (source == R_NilValue)
      throw Tavik::TavikException(
          "Dataframe not set when trying to write Scalar");
    frame = R::asDataFrame(source);
    const R_xlen_t width = Rf_xlength(frame);
    // No column at all is as wrong as two.
    if (width != 1)
      throw Tavik::TavikException(
          "Writing to a scalar identifier requires 1 data frame "
          "dimension/column",
          Tavik::TavikFault::shape("scalar_width", 1, width));
    if (R::rowsOf(R::columnAt(frame, 0)) < 1)
      throw Tavik::TavikException(
          "Writing to a scalar identifier requires a value, but the data "
          "frame has no row",
          Tavik::TavikFault::shape("no_row", 1, 0));
    table.reset(new R::WriteTable(frame));
    table->setupColumns({L"Value"}, {type});
    table->getCell(0, 0, value);
  }

  // "" when no value was read.
  SEXP result() {
    if (!read) return R::guardR([] { return Rf_mkString(""); });
    return read->finish();
  }

 private:
  SEXP source;
  Tavik::ValueType type = Tavik::ValueType::String;
  std::unique_ptr<R::ColumnCollector> read;
  // What getValue hands out points into the frame or the table over it.
  Rcpp::DataFrame frame;
  std::unique_ptr<R::WriteTable> table;
};

Tavik::TavikSpace& dataSpace() {
  Tavik::TavikResources& state = resources();
  Tavik::TavikSpace* space = state.getSpace();
  if (space != nullptr) return *space;
  if (!state.lostLibrary.empty())
    throw std::logic_error(
        "The engine library " + w2a(state.lostLibrary) +
        " is not loaded: closing the last project unloaded it and loading "
        "it again failed (" +
        w2a(state.lostReason) +
        "). Load an engine library, then open a project.");
  throw std::logic_error(
      "You need to load lib Tavik dll & open an Tavik Project first..");
}

// A data frame, or for a scalar a vector of length one.
SEXP getData(const std::wstring& name, Tavik::LabelForm labels) {
  auto identifier = dataSpace().createMultiDimIdentifier(name);
  if (identifier->domain.empty()) {
    Scalar holder;
    identifier->storeScalarTo(holder);
    return holder.result();
  }
  R::ReadTable table;
  identifier->storeTo(table, labels);
  return table.createDataFrame();
}

// Replaces the identifier's data or assigns rows; mode 1 adds missing labels.
Tavik::WriteOutcome writeData(SEXP dataFrame, const std::wstring& name,
                              int unknownElementMode, bool replace,
                              const Tavik::WriteOptions& options) {
  if (static_cast<unsigned int>(unknownElementMode) > 1)
    throw std::logic_error(
        "The mode for unknown elements should be either 0 or 1.");
  auto identifier = dataSpace().createMultiDimIdentifier(name);
  for (auto& set : identifier->domain)
    set->setAddsMissingLabels(unknownElementMode == 1);
  identifier->writeOptions = options;

  if (identifier->domain.empty()) {
    Scalar holder(dataFrame);
    identifier->loadScalarFrom(holder);
    return identifier->outcome;
  }
  Rcpp::DataFrame frame = R::asDataFrame(dataFrame);
  R::WriteTable table(frame);
  long added = 0;
  for (auto& set : identifier->domain) added -= set->labelsAdded();
  try {
    if (replace)
      identifier->loadFrom(table);
    else
      identifier->updateFrom(table);
  } catch (...) {
    // Labels a failed write added stay, in supersets too: the cache is stale.
    for (auto& set : identifier->domain) added += set->labelsAdded();
    if (added != 0) resources().dropSets();
    throw;
  }
  // Sets that may have gained labels are read afresh.
  resources().dropSets();
  return identifier->outcome;
}

// `what` names the text in the error when it can't be converted.
Rcpp::String utf8String(const std::wstring& text, const char* what = "A name") {
  return Rcpp::String(engineTextToUtf8(text, what), CE_UTF8);
}

Rcpp::CharacterVector utf8Strings(const std::vector<std::wstring>& texts,
                                  const char* what = "A name") {
  Rcpp::CharacterVector strings(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    strings[i] = utf8String(texts[i], what);
  return strings;
}

// Integers for a set of integers, else texts in whatever encoding R marks.
Tavik::SetLabelsOutcome addFrom(
    const std::shared_ptr<Tavik::SetIdentifier>& set, SEXP labels) {
  if (set->elementType == Tavik::SetIdentifier::Integer) {
    if (TYPEOF(labels) != INTSXP)
      throw std::invalid_argument(
          "labels of a set of integers must be integers");
    const int* values = INTEGER(labels);
    return Tavik::addIntegerLabels(
        set, std::vector<int>(values, values + Rf_xlength(labels)));
  }
  if (TYPEOF(labels) != STRSXP)
    throw std::invalid_argument("labels must be texts");
  std::vector<std::wstring> texts;
  texts.reserve(static_cast<std::size_t>(Rf_xlength(labels)));
  for (R_xlen_t i = 0; i < Rf_xlength(labels); ++i) {
    try {
      texts.push_back(wstringArgument(STRING_ELT(labels, i)));
    } catch (const std::exception& failure) {
      // A text R can't translate: nothing has been added yet.
      throw Tavik::TavikException(failure.what())
          .as(Tavik::TavikFault::Text)
          .at(static_cast<long>(i), 0);
    }
  }
  return Tavik::addLabels(set, texts);
}

}  // namespace

extern "C" SEXP tavik4r_LoadTavik(SEXP path) {
  return routine(true, [&] { return loadTavik(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_OpenProject(SEXP path) {
  return routine(true, [&] { return openProject(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_LoadTavikAndOpenProject(SEXP libraryPath,
                                                SEXP projectPath) {
  return routine(true, [&] {
    // The last argument first, as in every entry point.
    std::wstring project = wstringArgument(projectPath);
    std::wstring library = wstringArgument(libraryPath);
    checkPath(library, "library");
    checkPath(project, "project");
    return loadTavik(library) && openProject(project);
  });
}

extern "C" SEXP tavik4r_CloseProject() {
  return routine(true, [] { return resources().closeProject(); });
}

extern "C" SEXP tavik4r_TestLoadedApi(SEXP path) {
  return routine(true, [&] {
    std::wstring library = wstringArgument(path);
    checkPath(library, "library");
    return Tavik::LoadedTavikAPI(library).loaded;
  });
}

extern "C" SEXP tavik4r_Load(SEXP path) {
  return routine(false, [&] { return loadTavik(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_Open(SEXP path) {
  return routine(false, [&] { return openProject(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_Close() {
  return routine(false, [] { return resources().closeProject(); });
}

// The loaded library and the open project, as paths (NA for none).
extern "C" SEXP tavik4r_Session() {
  BEGIN_RCPP
  return Rcpp::List::create(
      Rcpp::Named("library") = pathString(loadedLibrary()),
      Rcpp::Named("project") = pathString(resources().openProjectPath()));
  END_RCPP
}

// Releases the library and any project: what went, and whether it closed.
extern "C" SEXP tavik4r_Unload() {
  BEGIN_RCPP
  const std::wstring library = loadedLibrary();
  const bool hadProject = resources().projectOpen();
  const std::wstring project = resources().openProjectPath();
  const bool closed = resources().releaseEngine();
  return Rcpp::List::create(Rcpp::Named("library") = pathString(library),
                            Rcpp::Named("had_project") = hadProject,
                            Rcpp::Named("project") = pathString(project),
                            Rcpp::Named("closed") = closed);
  END_RCPP
}

// The process that loaded the engine when this is a fork of it, or 0.
extern "C" SEXP tavik4r_ForkedFrom() {
  return routine(false, [] {
    return static_cast<double>(Tavik::TavikEnvironmentState::forkedFrom());
  });
}

extern "C" SEXP tavik4r_LibraryLoadError(SEXP path) {
  return routine(false, [&] {
    std::wstring library = wstringArgument(path);
    Tavik::TavikLoader loader;
    return loader.Load(library) ? std::string() : w2a(loader.LastError());
  });
}

extern "C" SEXP tavik4r_EngineState() {
  BEGIN_RCPP
  return Rcpp::LogicalVector::create(
      Rcpp::Named("engine_loaded") = static_cast<bool>(resources().api),
      Rcpp::Named("project_open") = resources().projectOpen());
  END_RCPP
}

// The library a close unloaded and could not load again, and why.
extern "C" SEXP tavik4r_LostLibrary() {
  BEGIN_RCPP
  if (resources().lostLibrary.empty()) return Rcpp::CharacterVector();
  return Rcpp::CharacterVector::create(
      Rcpp::Named("path") = w2a(resources().lostLibrary),
      Rcpp::Named("reason") = w2a(resources().lostReason));
  END_RCPP
}

// What a path names, asked without opening it.
extern "C" SEXP tavik4r_FileKind(SEXP path) {
  return routine(false, [&] {
    switch (Tavik::fileKind(w2a(wstringArgument(path)))) {
      case Tavik::FileKind::Regular: return "file";
      case Tavik::FileKind::Folder: return "folder";
      case Tavik::FileKind::Device: return "device";
      default: return "missing";
    }
  });
}

// The engine's own account of its last failure: list(code, text), or NULL.
extern "C" SEXP tavik4r_EngineLastError() {
  BEGIN_RCPP
  int code = 0;
  std::wstring text;
  if (!Tavik::lastEngineError(resources().api, code, text)) return R_NilValue;
  return Rcpp::List::create(Rcpp::Named("code") = code,
                            Rcpp::Named("text") = utf8String(text));
  END_RCPP
}

// Entry points the package calls that the library lacks; NULL if it fails.
extern "C" SEXP tavik4r_MissingEntryPoints(SEXP path) {
  BEGIN_RCPP
  std::wstring library = wstringArgument(path);
  Tavik::TavikLoader loader;
  if (!loader.Load(library)) return R_NilValue;
  // Entry points the package only knows are not asked for.
  const bool called[] = {
#define TAVIK_CALLED(Accessor, Export, Bytes, Use, Parameters, Arguments) \
  std::strcmp(#Use, "NEVER") != 0,
      TAVIK_ENTRY_POINTS(TAVIK_CALLED)
#undef TAVIK_CALLED
  };
  std::vector<std::string> missing;
  for (const auto& row : loader.Functions())
    if (called[row.first] && loader.Resolve(row.first) == nullptr)
      missing.push_back(row.second.name);
  return Rcpp::wrap(missing);
  END_RCPP
}

extern "C" SEXP tavik4r_GetData(SEXP name) {
  return routine(true, [&] {
    return getData(wstringArgument(name), Tavik::LabelForm::Text);
  });
}

extern "C" SEXP tavik4r_SetData(SEXP dataFrame, SEXP name, SEXP mode) {
  return routine(true, [&] {
    // The last argument first, as in every entry point.
    const int unknownElementMode = intArgument(mode);
    writeData(dataFrame, wstringArgument(name), unknownElementMode, true,
              Tavik::WriteOptions());
    return R_NilValue;
  });
}

extern "C" SEXP tavik4r_Describe(SEXP nameSEXP) {
  BEGIN_RCPP
  return returningFaults(nameSEXP, [&](const std::wstring& name) -> SEXP {
    const Tavik::IdentifierDescription d =
        Tavik::describeIdentifier(dataSpace(), name);
    Rcpp::LogicalVector integerSets(d.integerSets.begin(), d.integerSets.end());
    return Rcpp::List::create(
        Rcpp::Named("name") = utf8String(d.name),
        Rcpp::Named("full_name") = utf8String(d.fullName),
        Rcpp::Named("type") = d.type,
        Rcpp::Named("kind") = std::string(Tavik::kindName(d.type)),
        Rcpp::Named("storage") =
            std::string(Tavik::valueStorageName(d.type, d.storage)),
        Rcpp::Named("dimension") = d.dimension,
        Rcpp::Named("declared") = utf8Strings(d.declared),
        Rcpp::Named("sets") = utf8Strings(d.sets),
        Rcpp::Named("integer_sets") = integerSets,
        Rcpp::Named("roots") = utf8Strings(d.roots),
        Rcpp::Named("range") = utf8String(d.range),
        Rcpp::Named("integer_range") = d.integerRange,
        Rcpp::Named("count") = static_cast<double>(d.count));
  });
  END_RCPP
}

// A set's labels in ordinal order, or integers for a set under Integers.
extern "C" SEXP tavik4r_ReadSet(SEXP nameSEXP) {
  BEGIN_RCPP
  return returningFaults(nameSEXP, [&](const std::wstring& name) -> SEXP {
    std::shared_ptr<Tavik::SetIdentifier> set = dataSpace().setNamed(name);
    const std::vector<int>& elements = set->ordinalElements();
    if (set->elementType == Tavik::SetIdentifier::Integer) {
      Rcpp::IntegerVector values(elements.size());
      for (std::size_t i = 0; i < elements.size(); ++i)
        values[i] = static_cast<int>(static_cast<unsigned int>(elements[i]) -
                                     TAVIK_INTEGER_ELEMENT_OFFSET);
      return values;
    }
    Rcpp::CharacterVector labels(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
      labels[i] = utf8String(set->labelOf(elements[i]));
    return labels;
  });
  END_RCPP
}

// options: list(last = a repeated tuple keeps its last row, remove = NULL or
// TRUE per row to remove). Returns the counts and the labels added.
extern "C" SEXP tavik4r_WriteData(SEXP dataFrame, SEXP nameSEXP, SEXP mode,
                                  SEXP replaceSEXP, SEXP optionsSEXP) {
  BEGIN_RCPP
  const bool replace = intArgument(replaceSEXP) != 0;
  const int unknownElementMode = intArgument(mode);
  Tavik::WriteOptions options;
  Rcpp::List given(optionsSEXP);
  options.lastOfDuplicates = Rcpp::as<bool>(given["last"]);
  SEXP remove = given["remove"];
  if (TYPEOF(remove) == LGLSXP) options.remove = LOGICAL(remove);
  return returningFaults(nameSEXP, [&](const std::wstring& name) -> SEXP {
    R::ProgressBar progress("Writing " + engineTextToUtf8(name, "A name"));
    const Tavik::WriteOutcome outcome =
        writeData(dataFrame, name, unknownElementMode, replace, options);
    std::vector<std::wstring> sets, labels;
    for (const auto& entry : outcome.added) {
      sets.push_back(entry.first);
      labels.push_back(entry.second);
    }
    auto count = [](long n) {
      return n < 0 ? NA_INTEGER : static_cast<int>(n);
    };
    Rcpp::List report = Rcpp::List::create(
        Rcpp::Named("rows") = count(outcome.rows),
        Rcpp::Named("before") = count(outcome.before),
        Rcpp::Named("after") = count(outcome.after),
        Rcpp::Named("removed") = count(outcome.removed),
        Rcpp::Named("added_sets") = utf8Strings(sets),
        Rcpp::Named("added_labels") = utf8Strings(labels));
    progress.finish();
    return report;
  });
  END_RCPP
}

// Label sets read as factors when asked.
extern "C" SEXP tavik4r_ReadData(SEXP nameSEXP, SEXP asFactorsSEXP) {
  BEGIN_RCPP
  const Tavik::LabelForm labels = Rcpp::as<bool>(asFactorsSEXP)
                                      ? Tavik::LabelForm::SetCodes
                                      : Tavik::LabelForm::Text;
  return returningFaults(nameSEXP, [&](const std::wstring& name) -> SEXP {
    R::ProgressBar progress("Reading " + engineTextToUtf8(name, "A name"));
    Rcpp::RObject data = getData(name, labels);
    progress.finish();
    return data;
  });
  END_RCPP
}

extern "C" SEXP tavik4r_AddLabels(SEXP nameSEXP, SEXP labels) {
  BEGIN_RCPP
  return returningFaults(nameSEXP, [&](const std::wstring& name) -> SEXP {
    std::shared_ptr<Tavik::SetIdentifier> set = dataSpace().setNamed(name);
    Tavik::SetLabelsOutcome outcome;
    try {
      outcome = addFrom(set, labels);
    } catch (const Tavik::TavikException& refused) {
      // Labels added before a refusal are in the sets and their supersets.
      if (!refused.fault().added.empty()) resources().dropSets();
      throw;
    }
    if (!outcome.added.empty()) resources().dropSets();
    return Rcpp::List::create(
        Rcpp::Named("before") = static_cast<int>(outcome.before),
        Rcpp::Named("after") = static_cast<int>(outcome.after),
        Rcpp::Named("not_given") = static_cast<int>(outcome.notGiven),
        Rcpp::Named("added") = utf8Strings(outcome.added, "A label"));
  });
  END_RCPP
}

// min(), max() (NA when all are NA) and anyNA() of codes, without a copy.
extern "C" SEXP tavik4r_CodeSpan(SEXP codes) {
  const int* code = INTEGER(codes);
  const R_xlen_t n = XLENGTH(codes);
  // NA is INT_MIN: the span of all first, again without NAs if there are.
  int low = INT_MAX;
  int high = INT_MIN;
  for (R_xlen_t i = 0; i < n; ++i) {
    low = std::min(low, code[i]);
    high = std::max(high, code[i]);
  }
  const int na = low == INT_MIN;
  if (na) {
    low = INT_MAX;
    for (R_xlen_t i = 0; i < n; ++i)
      if (code[i] != INT_MIN) low = std::min(low, code[i]);
  }
  SEXP span = Rf_allocVector(INTSXP, 3);
  INTEGER(span)[0] = low <= high ? low : NA_INTEGER;
  INTEGER(span)[1] = low <= high ? high : NA_INTEGER;
  INTEGER(span)[2] = na;
  return span;
}
