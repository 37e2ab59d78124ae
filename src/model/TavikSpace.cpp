#include "model/TavikSpace.h"

#include <stdexcept>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/IdentifierDescription.h"
#include "model/WholeText.h"

namespace Tavik {

namespace {

// One engine query of a number: a refusal becomes an exception naming the
// query.
template <typename Query>
int ask(Query query, const char* context, const std::shared_ptr<ITavik>& api,
        int number = 0) {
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

std::wstring nameOf(TavikSpace& space, int handle) {
  return TavikSpace::shortName(space.getAttributeName(handle));
}

// The name of the set's root set (the set's own, for a root set).
std::wstring rootOf(TavikSpace& space, int setHandle) {
  std::vector<int> roots = space.getAttributeRootDomain(setHandle);
  std::vector<HandleGuard> guards;
  for (int root : roots) guards.emplace_back(space.api, root);
  return nameOf(space, roots.empty() ? setHandle : roots[0]);
}

// The set an entry of a declaration domain runs over: the entry itself, or
// the one set of an index. Its handle is the caller's to keep.
int setOfEntry(TavikSpace& space, int entry, HandleGuard& inner) {
  if (space.getAttributeType(entry) != TAVIK_TYPE_INDEX) return entry;
  inner = space.setOfIndex(entry);
  return inner.get();
}

void addSet(TavikSpace& space, int setHandle,
            IdentifierDescription& description) {
  description.sets.push_back(nameOf(space, setHandle));
  description.roots.push_back(rootOf(space, setHandle));
  description.integerSets.push_back(description.roots.back() == L"Integers");
}

}  // namespace

std::wstring TavikSpace::getAttributeName(int handle) {
  static wchar_t buffer[256];
  // A name that filled the buffer may be cut: it is read again whole, since
  // the sets are cached by their full names.
  return WholeText::readString(
      [&](tagTavikStringW& record) {
        return api->AttributeNameW(handle, &record);
      },
      buffer, 256, "TavikSpace::getAttributeName", api,
      [] { return std::string("An identifier name"); });
}

int TavikSpace::getAttributeType(int handle) {
  return ask([&](int* type) { return api->AttributeType(handle, type); },
             "TavikSpace::getAttributeType", api);
}

int TavikSpace::getAttributeDimension(int handle) {
  int dimension = -1;
  int sliced = -1;
  if (!api->AttributeDimension(handle, &dimension, &sliced))
    throw TavikException("TavikSpace::getAttributeDimension", api);
  if (dimension != sliced)
    throw std::runtime_error("dimension unequal to slice dimension");
  return dimension;
}

std::vector<int> TavikSpace::getAttributeRootDomain(int handle) {
  const int dimension = getAttributeDimension(handle);
  if (dimension == 0) return std::vector<int>();
  if (dimension != 1)
    throw std::runtime_error(
        "getAttributeRootDomain: Unexpected amount of root domains");
  std::vector<int> roots(1, 0);
  if (!api->AttributeRootDomain(handle, roots.data()))
    throw TavikException("TavikSpace::getAttributeRootDomain", api);
  return roots;
}

int TavikSpace::getAttributeElementRange(int handle) {
  return ask(
      [&](int* range) { return api->AttributeElementRange(handle, range); },
      "TavikSpace::getAttributeElementRange", api);
}

std::vector<int> TavikSpace::getAttributeDeclarationDomain(int handle) {
  const int dimension = getAttributeDimension(handle);
  if (dimension <= 0) return std::vector<int>();
  std::vector<int> domain(static_cast<std::size_t>(dimension), 0);
  if (!api->AttributeDeclarationDomain(handle, domain.data()))
    throw TavikException("TavikSpace::getAttributeDeclarationDomain", api);
  return domain;
}

std::wstring TavikSpace::shortName(const std::wstring& fullName) {
  const std::size_t at = fullName.rfind(L"::");
  return at == std::wstring::npos ? fullName : fullName.substr(at + 2);
}

std::shared_ptr<SetIdentifier> TavikSpace::cachedSet(HandleGuard owned) {
  const int setHandle = owned.get();
  const std::wstring key = getAttributeName(setHandle);
  auto cached = sets.find(key);
  if (cached != sets.end()) return cached->second;
  std::shared_ptr<SetIdentifier> set = createSetIdentifier(setHandle);
  sets[key] = set;
  // Only once cached: a set dropped before that never gives a handle back.
  owned.release();
  return set;
}

std::shared_ptr<SetIdentifier> TavikSpace::createSetIdentifier(int setHandle) {
  const std::wstring fullName = getAttributeName(setHandle);
  const std::wstring name = shortName(fullName);

  const int type = getAttributeType(setHandle);
  if (type != TAVIK_TYPE_ROOT_SET && type != TAVIK_TYPE_SUBSET)
    throw std::runtime_error(
        w2a(L"unsported set type for '" + fullName + L"'"));

  // A set has one dimension, so at most one root.
  std::vector<int> roots = getAttributeRootDomain(setHandle);
  std::vector<HandleGuard> rootHandles;
  for (int root : roots) rootHandles.emplace_back(api, root);
  const std::wstring rootName =
      roots.empty() ? name : shortName(getAttributeName(roots[0]));
  rootHandles.clear();
  const SetIdentifier::SetElementType elementType =
      rootName == L"Integers" ? SetIdentifier::Integer : SetIdentifier::String;
  return std::make_shared<SetIdentifier>(name, api, setHandle, elementType);
}

std::shared_ptr<SetIdentifier> TavikSpace::setNamed(const std::wstring& name) {
  const int handle = createIdentifierHandle(name);
  HandleGuard identifier(api, handle);
  const int type = getAttributeType(handle);
  // An index's own handle goes back when `identifier` does.
  if (type == TAVIK_TYPE_INDEX) return cachedSet(setOfIndex(handle));
  if (type != TAVIK_TYPE_ROOT_SET && type != TAVIK_TYPE_SUBSET)
    throw std::runtime_error(w2a(L"'" + name + L"' is not a set"));
  return cachedSet(std::move(identifier));
}

int TavikSpace::createIdentifierHandle(const std::wstring& identifierName) {
  int handle = 0;
  if (!api->IdentifierHandleCreateW(
          const_cast<wchar_t*>(identifierName.c_str()), nullptr, nullptr, 0,
          &handle))
    throw TavikException("TavikSpace::createMultiDimIdentifier", api)
        .as(TavikFault::Identifier);
  return handle;
}

HandleGuard TavikSpace::setOfIndex(int index) {
  std::vector<int> sets = getAttributeDeclarationDomain(index);
  std::vector<HandleGuard> guards;
  for (int set : sets) guards.emplace_back(api, set);
  if (sets.size() != 1)
    throw std::runtime_error("unable to determine declaration domain");
  return std::move(guards[0]);
}

std::shared_ptr<MultiDimIdentifier> TavikSpace::createMultiDimIdentifier(
    std::wstring identifierName) {
  const int handle = createIdentifierHandle(identifierName);
  // Every handle taken below goes back to the engine if no identifier
  // object ends up owning it, the failures included.
  HandleGuard identifierHandle(api, handle);

  const std::wstring name = shortName(getAttributeName(handle));

  std::shared_ptr<SetIdentifier> rangeSet;
  MultiDimIdentifier::StorageType storage;
  switch (getAttributeType(handle)) {
    case TAVIK_TYPE_PARAMETER:
    case TAVIK_TYPE_VARIABLE:
      storage = storageOf(ask(
          [&](int* storage) { return api->AttributeStorage(handle, storage); },
          "TavikSpace::getStorageDataType", api, -1));
      break;
    case TAVIK_TYPE_ELEMENT_PARAMETER:
    case TAVIK_TYPE_ELEMENT_VARIABLE: {
      storage = MultiDimIdentifier::Element;
      rangeSet = cachedSet(HandleGuard(api, getAttributeElementRange(handle)));
      break;
    }
    case TAVIK_TYPE_STRING_PARAMETER:
      storage = MultiDimIdentifier::String;
      break;
    default:
      throw std::runtime_error(
          w2a(L"unsported identifier type for '" + identifierName + L"'"));
  }

  const std::vector<int> entries = getAttributeDeclarationDomain(handle);
  std::vector<HandleGuard> entryHandles;
  for (int entry : entries) entryHandles.emplace_back(api, entry);
  std::vector<std::shared_ptr<SetIdentifier>> domain;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // An index hands over the handle of the set it runs over; the index's
    // own handle goes back.
    HandleGuard setHandle = getAttributeType(entries[k]) == TAVIK_TYPE_INDEX
                                ? setOfIndex(entries[k])
                                : std::move(entryHandles[k]);
    domain.push_back(cachedSet(std::move(setHandle)));
    entryHandles[k].giveBack();
  }

  auto identifier = std::make_shared<MultiDimIdentifier>(
      name, api, handle, std::move(domain), storage, rangeSet);
  identifierHandle.release();
  // It lives for one command, with the project open: its handle goes back
  // to the engine with it instead of piling up until the project closes.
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
  std::shared_ptr<ITavik>& api = space.api;
  IdentifierDescription description;
  const int handle = space.createIdentifierHandle(identifierName);
  HandleGuard identifier(api, handle);

  description.fullName = space.getAttributeName(handle);
  description.name = TavikSpace::shortName(description.fullName);
  description.type = space.getAttributeType(handle);
  description.dimension = space.getAttributeDimension(handle);

  int count = -1;
  if (description.type == TAVIK_TYPE_ROOT_SET ||
      description.type == TAVIK_TYPE_SUBSET ||
      description.type == TAVIK_TYPE_INDEX) {
    // A set, or an index over a set: the set's own elements.
    HandleGuard inner;
    const int setHandle = description.type == TAVIK_TYPE_INDEX
                              ? setOfEntry(space, handle, inner)
                              : handle;
    addSet(space, setHandle, description);
    if (api->ValueCard(setHandle, &count)) description.count = count;
    return description;
  }

  if (description.type == TAVIK_TYPE_PARAMETER ||
      description.type == TAVIK_TYPE_VARIABLE) {
    int storage = 0;
    if (api->AttributeStorage(handle, &storage)) description.storage = storage;
  }
  if (description.type == TAVIK_TYPE_ELEMENT_PARAMETER ||
      description.type == TAVIK_TYPE_ELEMENT_VARIABLE) {
    const int range = space.getAttributeElementRange(handle);
    HandleGuard guard(api, range);
    description.range = nameOf(space, range);
    description.integerRange = rootOf(space, range) == L"Integers";
  }
  const std::vector<int> domain = space.getAttributeDeclarationDomain(handle);
  std::vector<HandleGuard> guards;
  for (int entry : domain) guards.emplace_back(api, entry);
  for (int entry : domain) {
    description.declared.push_back(nameOf(space, entry));
    HandleGuard inner;
    addSet(space, setOfEntry(space, entry, inner), description);
  }
  if (api->ValueCard(handle, &count)) description.count = count;
  return description;
}

}  // namespace Tavik
