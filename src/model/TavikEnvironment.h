// The process-wide engine state: the loaded engine API, the open project and
// the identifier space over that API.
#ifndef TAVIK4R_MODEL_TAVIKENVIRONMENT_H
#define TAVIK4R_MODEL_TAVIKENVIRONMENT_H

#include <memory>
#include <string>

#include "engine/ITavik.h"

namespace Tavik {

class TavikSpace;

class TavikResources {
 public:
  TavikResources() = default;
  ~TavikResources();
  TavikResources(const TavikResources&) = delete;
  TavikResources& operator=(const TavikResources&) = delete;

  // Replaces the engine API by one loaded from path, closing an open project
  // first; true when an API is loaded afterwards.
  bool loadTavikAPI(std::wstring path);
  // The current space, over the held API or, when none is held, over the
  // library loaded by its bare name; null when none can be had.
  TavikSpace* getSpace();
  // False when no project is open, when the engine refuses, or when the
  // library could not be loaded again after the close (see lostLibrary).
  bool closeProject();
  // Empties the space's set cache; while a project is open the sets that
  // no one else holds give their handles back.
  void dropSets();
  void tearDownSpace();
  // Releases the library and the open project with it, even when the engine
  // refuses the close; true when the engine closed the project.
  bool releaseEngine();

  bool projectOpen() const { return projectHandle != 0; }
  const std::wstring& openProjectPath() const { return projectPath; }
  void projectOpened(int handle, const std::wstring& path) {
    projectHandle = handle;
    projectPath = path;
  }

  std::shared_ptr<ITavik> api;
  // The process that loaded api.
  long loadedBy = 0;
  std::unique_ptr<TavikSpace> space;
  // Set when a close unloaded the library and could not load it again: its
  // path and the system's reason. Cleared by the next successful load.
  std::wstring lostLibrary;
  std::wstring lostReason;

 private:
  void forgetProject() {
    projectHandle = 0;
    projectPath.clear();
  }

  // Set and cleared together: 0 and empty while no project is open.
  int projectHandle = 0;
  std::wstring projectPath;
};

struct TavikEnvironmentState {
  // Throws std::runtime_error in a process forked after the engine loaded.
  static TavikResources& getTavikResources();
  // The process that loaded the engine if this is a fork of it, else 0.
  static long forkedFrom();
  // For the package's unload only.
  static void releaseTavikResources();
};

}  // namespace Tavik

#endif
