// The identifiers of the open engine project: attribute queries, the
// factory of identifier objects and the cache of sets by full name.
#ifndef TAVIK4R_MODEL_TAVIKSPACE_H
#define TAVIK4R_MODEL_TAVIKSPACE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ITavik.h"
#include "model/HandleGuard.h"
#include "model/MultiDimIdentifier.h"
#include "model/SetIdentifier.h"

namespace Tavik {

class TavikSpace {
 public:
  explicit TavikSpace(std::shared_ptr<ITavik> api);
  TavikSpace(const TavikSpace&) = delete;
  TavikSpace& operator=(const TavikSpace&) = delete;

  std::wstring getAttributeName(int handle);
  int getAttributeType(int handle);
  MultiDimIdentifier::StorageType getStorageDataType(int handle);
  int getAttributeDimension(int handle);
  std::vector<int> getAttributeRootDomain(int handle);
  int getAttributeElementRange(int handle);
  std::vector<int> getAttributeDeclarationDomain(int handle);

  // A new handle of the identifier of that name; a refusal is raised as an
  // unknown identifier.
  int createIdentifierHandle(const std::wstring& identifierName);
  // The handle of the one set an index runs over, guarded.
  HandleGuard setOfIndex(int index);

  // A full name without its scope: what follows its last "::".
  static std::wstring shortName(const std::wstring& fullName);

  // The set whose handle `owned` holds: the cached one, or one made now and
  // cached. The handle goes to a set made from it, else back to the engine.
  std::shared_ptr<SetIdentifier> cachedSet(HandleGuard owned);
  std::shared_ptr<SetIdentifier> createSetIdentifier(int setHandle);
  // The cached set of that name, or of the set an index of that name runs
  // over; throws when the name is no set or index.
  std::shared_ptr<SetIdentifier> setNamed(const std::wstring& name);
  std::shared_ptr<MultiDimIdentifier> createMultiDimIdentifier(
      std::wstring identifierName);

  std::shared_ptr<ITavik> api;
  std::map<std::wstring, std::shared_ptr<SetIdentifier>> sets;

 private:
  static wchar_t szBuf[256];
};

}  // namespace Tavik

#endif
