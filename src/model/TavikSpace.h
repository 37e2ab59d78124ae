// The engine's identifiers as objects: attribute queries, and identifier
// objects made from engine handles, with sets cached by their full name.
#ifndef TAVIK4R_MODEL_TAVIKSPACE_H
#define TAVIK4R_MODEL_TAVIKSPACE_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ITavik.h"
#include "model/MultiDimIdentifier.h"
#include "model/SetIdentifier.h"

namespace Tavik {

// An engine handle given back when the guard goes, unless an identifier
// took it over: no handle leaks when building an identifier fails.
class HandleGuard {
 public:
  HandleGuard() {}
  HandleGuard(std::shared_ptr<ITavik> api, int handle)
      : api(std::move(api)), handle(handle) {}
  HandleGuard(HandleGuard&& other) noexcept
      : api(std::move(other.api)), handle(other.handle) {}
  HandleGuard& operator=(HandleGuard&& other) noexcept {
    if (this != &other) {
      giveBack();
      api = std::move(other.api);
      handle = other.handle;
    }
    return *this;
  }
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
  std::shared_ptr<ITavik> api;
  int handle = 0;
};

class TavikSpace {
 public:
  explicit TavikSpace(std::shared_ptr<ITavik> api) : api(std::move(api)) {}
  TavikSpace(const TavikSpace&) = delete;
  TavikSpace& operator=(const TavikSpace&) = delete;

  std::wstring getAttributeName(int handle);
  int getAttributeType(int handle);
  int getAttributeDimension(int handle);
  std::vector<int> getAttributeRootDomain(int handle);
  int getAttributeElementRange(int handle);
  std::vector<int> getAttributeDeclarationDomain(int handle);

  // A new handle of the named identifier; a refusal: unknown identifier.
  int createIdentifierHandle(const std::wstring& identifierName);
  // The handle of the one set an index runs over, guarded.
  HandleGuard setOfIndex(int index);

  // A full name without its scope: what follows its last "::".
  static std::wstring shortName(const std::wstring& fullName);

  // The cached set of that name, or the one an index of that name runs
  // over; throws for any other name.
  std::shared_ptr<SetIdentifier> setNamed(const std::wstring& name);
  std::shared_ptr<MultiDimIdentifier> createMultiDimIdentifier(
      std::wstring identifierName);

  std::shared_ptr<ITavik> api;
  std::map<std::wstring, std::shared_ptr<SetIdentifier>> sets;

 private:
  // The set of the handle `owned` holds: cached, or made now and cached
  // (and then it owns the handle).
  std::shared_ptr<SetIdentifier> cachedSet(HandleGuard owned);
  std::shared_ptr<SetIdentifier> createSetIdentifier(int setHandle);
};

}  // namespace Tavik

#endif
