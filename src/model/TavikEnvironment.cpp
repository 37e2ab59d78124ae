#include "model/TavikEnvironment.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "model/TavikSpace.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace Tavik {

namespace {
// Freed only when R unloads the package: at process exit the engine
// library's own statics may be gone already.
TavikResources* resources = nullptr;

// A process forked from R (mclapply, a multicore plan) inherits the engine
// state but not the library's threads, and shares its open files.
long currentProcessId() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

// Whether this process is a fork of the one that loaded the engine.
bool inheritedByFork(const TavikResources* state) {
  return state->api && state->loadedBy != currentProcessId();
}
}  // namespace

TavikResources::~TavikResources() { tearDownSpace(); }

bool TavikResources::loadTavikAPI(std::wstring path) {
  if (api) {
    dropSets();
    // Forgetting a project the engine will not close would leave it open
    // for good; a close that lost the library still closed the project.
    if (projectOpen() && !api->ProjectClose(projectHandle, 0) &&
        api->loader.IsLoaded())
      return false;
    forgetProject();
    if (!api->Reload(path)) {
      // An API without a library would only fail every later call.
      tearDownSpace();
      api.reset();
      return false;
    }
  }
  api = TavikAPI::getSharedTavikAPI(path);
  if (!api) return false;
  loadedBy = currentProcessId();
  space.reset(new TavikSpace(api));
  lostLibrary.clear();
  lostReason.clear();
  return true;
}

TavikSpace* TavikResources::getSpace() {
  if (space) return space.get();
  // The bare name is only the fallback when nothing was loaded; after a lost
  // library the user must say which library to load.
  if (api)
    space.reset(new TavikSpace(api));
  else if (lostLibrary.empty() && !loadTavikAPI(L"libtavik3.dll"))
    std::cout << "Couldnt load libtavik3.dll" << std::endl;
  return space.get();
}

bool TavikResources::closeProject() {
  if (!api || !projectOpen()) return false;
  tearDownSpace();
  if (api->ProjectClose(projectHandle, 0)) {
    forgetProject();
    return true;
  }
  if (api->loader.IsLoaded()) return false;
  // The project closed, then its library could not be loaded again.
  lostLibrary = api->LibraryPath();
  lostReason = api->loader.LastError();
  forgetProject();
  api.reset();
  return false;
}

bool TavikResources::releaseEngine() {
  // The sets give their handles back while the project is still open.
  tearDownSpace();
  bool closed = false;
  if (api && projectOpen()) closed = api->ProjectClose(projectHandle, 0);
  forgetProject();
  api.reset();
  lostLibrary.clear();
  lostReason.clear();
  return closed;
}

void TavikResources::dropSets() {
  if (!space) return;
  const bool closed = !projectOpen();
  for (auto& entry : space->sets) entry.second->setProjectIsClosed(closed);
  space->sets.clear();
}

void TavikResources::tearDownSpace() {
  dropSets();
  space.reset();
}

TavikResources& TavikEnvironmentState::getTavikResources() {
  if (resources == nullptr) resources = new TavikResources();
  if (inheritedByFork(resources))
    throw std::runtime_error(
        "The Tavik engine was loaded by process " +
        std::to_string(resources->loadedBy) +
        ", of which this process is a fork: the engine can't be used in a "
        "forked process. Load it in each worker of a PSOCK or multisession "
        "cluster instead.");
  return *resources;
}

long TavikEnvironmentState::forkedFrom() {
  return resources && inheritedByFork(resources) ? resources->loadedBy : 0;
}

// An open project is closed while the engine is intact, leaving it ready for
// whoever loads it next. A forked process releases nothing of the parent's.
void TavikEnvironmentState::releaseTavikResources() {
  if (resources != nullptr && !inheritedByFork(resources)) {
    resources->closeProject();
    delete resources;
  }
  resources = nullptr;
}

}  // namespace Tavik
