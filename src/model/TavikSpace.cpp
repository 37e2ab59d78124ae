#include "model/TavikSpace.h"

#include <stdexcept>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/IdentifierDescription.h"
#include "model/WholeText.h"

namespace Tavik {

namespace {

typedef std::shared_ptr<ITavik> Api;

// An engine handle given back when the guard goes, unless an identifier
// took it over; a guard without an api only holds the handle.
class HandleGuard {
 public:
  HandleGuard(Api api, int handle) : api(std::move(api)), handle(handle) {}
  HandleGuard(HandleGuard&&) noexcept = default;
  ~HandleGuard() { giveBack(); }

  int get() const { return handle; }
  // The handle now belongs to someone else.
  void release() { api.reset(); }
  // Deletes the handle now; a refusal leaves it with the engine.
  void giveBack() {
    if (api) api->IdentifierHandleDelete(handle);
    api.reset();
  }

 private:
  Api api;
  int handle;
};

// One engine query of a number; a refusal is raised naming the query.
template <typename Query>
int ask(Query query, const char* context, const Api& api, int number = 0) {
  if (!query(&number)) throw TavikException(context, api);
  return number;
}

MultiDimIdentifier::StorageType storageOf(int storage) {
  switch (storage) {
    case TAVIK_STORAGE_DOUBLE: return MultiDimIdentifier::Double;
    case TAVIK_STORAGE_INTEGER:
    case TAVIK_STORAGE_INTEGER_OTHER: return MultiDimIdentifier::Integer;
    case TAVIK_STORAGE_STRING: return MultiDimIdentifier::String;
    default: throw std::runtime_error("Unsupported storage type");
  }
}

std::wstring attributeName(const Api& api, int handle) {
  static wchar_t buffer[256];
  // Read whole: the sets are cached by their full names.
  return WholeText::readString(
      [&](tagTavikStringW& record) {
        return api->AttributeNameW(handle, &record);
      },
      buffer, 256, "TavikSpace::getAttributeName", api,
      [] { return std::string("An identifier name"); });
}

int attributeType(const Api& api, int handle) {
  return ask([&](int* type) { return api->AttributeType(handle, type); },
             "TavikSpace::getAttributeType", api);
}

int attributeDimension(const Api& api, int handle) {
  int dimension = -1;
  int sliced = -1;
  if (!api->AttributeDimension(handle, &dimension, &sliced))
    throw TavikException("TavikSpace::getAttributeDimension", api);
  if (dimension != sliced)
    throw std::runtime_error("dimension unequal to slice dimension");
  return dimension;
}

int elementRange(const Api& api, int handle) {
  return ask(
      [&](int* range) { return api->AttributeElementRange(handle, range); },
      "TavikSpace::getAttributeElementRange", api);
}

// The guarded sets of a declaration domain, or with root a set's root set.
std::vector<HandleGuard> attributeDomain(const Api& api, int handle,
                                         bool root = false) {
  const int dimension = attributeDimension(api, handle);
  if (root && dimension != 0 && dimension != 1)
    throw std::runtime_error(
        "getAttributeRootDomain: Unexpected amount of root domains");
  if (dimension <= 0) return {};
  std::vector<int> domain(static_cast<std::size_t>(dimension), 0);
  if (root ? !api->AttributeRootDomain(handle, domain.data())
           : !api->AttributeDeclarationDomain(handle, domain.data()))
    throw TavikException(root ? "TavikSpace::getAttributeRootDomain"
                              : "TavikSpace::getAttributeDeclarationDomain",
                         api);
  std::vector<HandleGuard> guards;
  for (int set : domain) guards.emplace_back(api, set);
  return guards;
}

// A full name without its scope: what follows its last "::".
std::wstring shortName(const std::wstring& fullName) {
  const std::size_t at = fullName.rfind(L"::");
  return at == std::wstring::npos ? fullName : fullName.substr(at + 2);
}

std::wstring nameOf(const Api& api, int handle) {
  return shortName(attributeName(api, handle));
}

// The name of the set's root set; for a root set its own (own, if known).
std::wstring rootOf(const Api& api, int setHandle,
                    const std::wstring* own = nullptr) {
  const std::vector<HandleGuard> roots = attributeDomain(api, setHandle, true);
  // The domain query refuses more already; kept in case an engine does not.
  if (roots.size() > 1) throw std::runtime_error("too many root sets");
  if (roots.empty() && own != nullptr) return *own;
  return nameOf(api, roots.empty() ? setHandle : roots[0].get());
}

std::shared_ptr<SetIdentifier> createSetIdentifier(const Api& api,
                                                   int setHandle) {
  const std::wstring fullName = attributeName(api, setHandle);
  const std::wstring name = shortName(fullName);

  const int type = attributeType(api, setHandle);
  if (type != TAVIK_TYPE_ROOT_SET && type != TAVIK_TYPE_SUBSET)
    throw std::runtime_error(
        w2a(L"unsported set type for '" + fullName + L"'"));

  const SetIdentifier::SetElementType elementType =
      rootOf(api, setHandle, &name) == L"Integers" ? SetIdentifier::Integer
                                                   : SetIdentifier::String;
  return std::make_shared<SetIdentifier>(name, api, setHandle, elementType);
}

// The set of the handle, cached (then it owns the handle) or made now.
std::shared_ptr<SetIdentifier> cachedSet(TavikSpace& space, HandleGuard owned) {
  const std::wstring key = attributeName(space.api, owned.get());
  auto cached = space.sets.find(key);
  if (cached != space.sets.end()) return cached->second;
  const auto set = createSetIdentifier(space.api, owned.get());
  space.sets[key] = set;
  // Only once cached: a set dropped before that never gives a handle back.
  owned.release();
  return set;
}

// A new handle of the named identifier; a refusal: unknown identifier.
int createIdentifierHandle(const Api& api, const std::wstring& identifierName) {
  int handle = 0;
  if (!api->IdentifierHandleCreateW(
          const_cast<wchar_t*>(identifierName.c_str()), nullptr, nullptr, 0,
          &handle))
    throw TavikException("TavikSpace::createMultiDimIdentifier", api)
        .as(TavikFault::Identifier);
  return handle;
}

// The handle of the one set an index runs over, guarded.
HandleGuard setOfIndex(const Api& api, int index) {
  std::vector<HandleGuard> sets = attributeDomain(api, index);
  if (sets.size() != 1)
    throw std::runtime_error("unable to determine declaration domain");
  return std::move(sets[0]);
}

// The set an entry runs over: itself (its handle not guarded), or an index's.
HandleGuard setOfEntry(const Api& api, int entry) {
  if (attributeType(api, entry) != TAVIK_TYPE_INDEX)
    return HandleGuard(nullptr, entry);
  return setOfIndex(api, entry);
}

void addSet(const Api& api, int setHandle, IdentifierDescription& description) {
  description.sets.push_back(nameOf(api, setHandle));
  description.roots.push_back(rootOf(api, setHandle));
  description.integerSets.push_back(description.roots.back() == L"Integers");
}

}  // namespace

std::shared_ptr<SetIdentifier> TavikSpace::setNamed(const std::wstring& name) {
  const int handle = createIdentifierHandle(api, name);
  HandleGuard identifier(api, handle);
  const int type = attributeType(api, handle);
  // An index's own handle goes back when `identifier` does.
  if (type == TAVIK_TYPE_INDEX)
    return cachedSet(*this, setOfIndex(api, handle));
  if (type != TAVIK_TYPE_ROOT_SET && type != TAVIK_TYPE_SUBSET)
    throw std::runtime_error(w2a(L"'" + name + L"' is not a set"));
  return cachedSet(*this, std::move(identifier));
}

std::shared_ptr<MultiDimIdentifier> TavikSpace::createMultiDimIdentifier(
    std::wstring identifierName) {
  const int handle = createIdentifierHandle(api, identifierName);
  // Every handle taken goes back unless an identifier ends up owning it.
  HandleGuard identifierHandle(api, handle);

  const std::wstring name = shortName(attributeName(api, handle));

  std::shared_ptr<SetIdentifier> rangeSet;
  MultiDimIdentifier::StorageType storage;
  switch (attributeType(api, handle)) {
    case TAVIK_TYPE_PARAMETER:
    case TAVIK_TYPE_VARIABLE:
      storage = storageOf(ask(
          [&](int* storage) { return api->AttributeStorage(handle, storage); },
          "TavikSpace::getStorageDataType", api, -1));
      break;
    case TAVIK_TYPE_ELEMENT_PARAMETER:
    case TAVIK_TYPE_ELEMENT_VARIABLE:
      storage = MultiDimIdentifier::Element;
      rangeSet = cachedSet(*this, HandleGuard(api, elementRange(api, handle)));
      break;
    case TAVIK_TYPE_STRING_PARAMETER:
      storage = MultiDimIdentifier::String;
      break;
    default:
      throw std::runtime_error(
          w2a(L"unsported identifier type for '" + identifierName + L"'"));
  }

  std::vector<HandleGuard> entries = attributeDomain(api, handle);
  std::vector<std::shared_ptr<SetIdentifier>> domain;
  for (HandleGuard& entry : entries) {
    // An index hands over its set's handle; its own goes back.
    HandleGuard setHandle = attributeType(api, entry.get()) == TAVIK_TYPE_INDEX
                                ? setOfIndex(api, entry.get())
                                : std::move(entry);
    domain.push_back(cachedSet(*this, std::move(setHandle)));
    entry.giveBack();
  }

  auto identifier = std::make_shared<MultiDimIdentifier>(
      name, api, handle, std::move(domain), storage, rangeSet);
  identifierHandle.release();
  // It lives for one command: its handle goes back with it.
  identifier->setProjectIsClosed(false);
  return identifier;
}

const char* kindName(int type) {
  switch (type) {
    case TAVIK_TYPE_ROOT_SET:
    case TAVIK_TYPE_SUBSET: return "set";
    case TAVIK_TYPE_INDEX: return "index";
    case TAVIK_TYPE_PARAMETER: return "parameter";
    case TAVIK_TYPE_VARIABLE: return "variable";
    case TAVIK_TYPE_ELEMENT_PARAMETER: return "element parameter";
    case TAVIK_TYPE_ELEMENT_VARIABLE: return "element variable";
    case TAVIK_TYPE_STRING_PARAMETER: return "string parameter";
    default: return "";
  }
}

const char* valueStorageName(int type, int storage) {
  switch (type) {
    case TAVIK_TYPE_ELEMENT_PARAMETER:
    case TAVIK_TYPE_ELEMENT_VARIABLE: return "element";
    case TAVIK_TYPE_STRING_PARAMETER: return "string";
    case TAVIK_TYPE_PARAMETER:
    case TAVIK_TYPE_VARIABLE:
      switch (storage) {
        case TAVIK_STORAGE_DOUBLE: return "double";
        case TAVIK_STORAGE_INTEGER:
        case TAVIK_STORAGE_INTEGER_OTHER: return "integer";
        case TAVIK_STORAGE_STRING: return "string";
        default: return "";
      }
    default: return "";
  }
}

IdentifierDescription describeIdentifier(TavikSpace& space,
                                         const std::wstring& identifierName) {
  const Api& api = space.api;
  IdentifierDescription description;
  const int handle = createIdentifierHandle(api, identifierName);
  HandleGuard identifier(api, handle);

  description.fullName = attributeName(api, handle);
  description.name = shortName(description.fullName);
  description.type = attributeType(api, handle);
  description.dimension = attributeDimension(api, handle);

  int count = -1;
  if (description.type == TAVIK_TYPE_ROOT_SET ||
      description.type == TAVIK_TYPE_SUBSET ||
      description.type == TAVIK_TYPE_INDEX) {
    // A set, or an index over a set: the set's own elements.
    const HandleGuard set = description.type == TAVIK_TYPE_INDEX
                                ? setOfEntry(api, handle)
                                : HandleGuard(nullptr, handle);
    addSet(api, set.get(), description);
    if (api->ValueCard(set.get(), &count)) description.count = count;
    return description;
  }

  if (description.type == TAVIK_TYPE_PARAMETER ||
      description.type == TAVIK_TYPE_VARIABLE) {
    int storage = 0;
    if (api->AttributeStorage(handle, &storage)) description.storage = storage;
  }
  if (description.type == TAVIK_TYPE_ELEMENT_PARAMETER ||
      description.type == TAVIK_TYPE_ELEMENT_VARIABLE) {
    const HandleGuard range(api, elementRange(api, handle));
    description.range = nameOf(api, range.get());
    description.integerRange = rootOf(api, range.get()) == L"Integers";
  }
  const std::vector<HandleGuard> domain = attributeDomain(api, handle);
  for (const HandleGuard& entry : domain) {
    description.declared.push_back(nameOf(api, entry.get()));
    addSet(api, setOfEntry(api, entry.get()).get(), description);
  }
  if (api->ValueCard(handle, &count)) description.count = count;
  return description;
}

}  // namespace Tavik
