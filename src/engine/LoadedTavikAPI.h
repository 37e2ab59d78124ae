// The engine library as one object over a loader it owns: one operation per
// entry point, returning its int result (0 also for a missing entry point).
#ifndef TAVIK4R_ENGINE_LOADEDTAVIKAPI_H
#define TAVIK4R_ENGINE_LOADEDTAVIKAPI_H

#include <memory>
#include <string>

#include "engine/TavikLoader.h"

namespace Tavik {

class LoadedTavikAPI {
 public:
  explicit LoadedTavikAPI(std::wstring path) : loaded(loader.Load(path)) {}
  virtual ~LoadedTavikAPI() {}

  bool Reload(std::wstring path) {
    loader.Unload();
    loaded = loader.Load(path);
    return loaded;
  }

  // Virtual, so that checks of the binding can script the engine's answers;
  // the project close loads the library again unless the engine refused it.
#define TAVIK_RESULT_CALL(result) result
#define TAVIK_RESULT_NEVER(result) result
#define TAVIK_RESULT_RELOAD(result) (result) && loader.Reload() ? 1 : 0
#define TAVIK_OPERATION(Accessor, Export, Bytes, Use, Parameters, Arguments) \
  virtual int Accessor Parameters {                                          \
    Export##Fn entry = loader.Accessor();                                    \
    return TAVIK_RESULT_##Use(entry ? entry Arguments : 0);                  \
  }
  TAVIK_ENTRY_POINTS(TAVIK_OPERATION)
#undef TAVIK_OPERATION
#undef TAVIK_RESULT_RELOAD
#undef TAVIK_RESULT_NEVER
#undef TAVIK_RESULT_CALL

  // The entry points a transfer calls per tuple, for a loop that looks them
  // up once; null when the library lacks one. Valid until it loads again.
  TavikValueNextWFn ValueNextWEntry() { return loader.ValueNextW(); }
  TavikValueAssignWFn ValueAssignWEntry() { return loader.ValueAssignW(); }
  TavikValueRetrieveWFn ValueRetrieveWEntry() {
    return loader.ValueRetrieveW();
  }

  std::wstring LibraryPath() const { return loader.LibraryPath(); }

  TavikLoader loader;
  bool loaded;
};

// The engine API as the layers above name it.
using ITavik = LoadedTavikAPI;

struct TavikAPI {
  // A fresh API over the library at path, or empty when it doesn't load.
  static std::shared_ptr<ITavik> getSharedTavikAPI(std::wstring path) {
    std::shared_ptr<ITavik> api(new LoadedTavikAPI(path));
    return api->loaded ? api : nullptr;
  }
};

}  // namespace Tavik

#endif
