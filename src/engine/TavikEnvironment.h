// The process-wide engine state: the loaded engine API, the open project and
// the identifier space over that API.
#ifndef TAVIK4R_ENGINE_TAVIKENVIRONMENT_H
#define TAVIK4R_ENGINE_TAVIKENVIRONMENT_H

#include <memory>
#include <string>

#include "engine/ITavik.h"

namespace Tavik {

class TavikSpace;

class TavikResources {
 public:
  TavikResources();
  ~TavikResources();
  TavikResources(const TavikResources&) = delete;
  TavikResources& operator=(const TavikResources&) = delete;

  // Replaces the engine API by one loaded from path (closing an open
  // project first); true when an API is loaded afterwards.
  bool loadTavikAPI(std::wstring path);
  // The current space, created over the held API (or over the library
  // loaded by its bare name when none is held); null when none can be had.
  TavikSpace* getSpace();
  // Closes the open project: the space goes first, its sets giving their
  // handles back. False when there is none, when the engine refuses (the
  // project stays open), or when the project closed but the library could
  // not be loaded again (then no library is loaded: see lostLibrary).
  bool closeProject();
  // Empties the space's set cache; while a project is open the sets that
  // no one else holds give their handles back.
  void dropSets();
  // Tells every cached set whether the project is closed, then discards
  // the space.
  void tearDownSpace();
  // Releases the engine library, and the open project with it: the engine
  // is asked to close the project first, but a refusal does not keep the
  // library. True when the engine closed the project.
  bool releaseEngine();

  // Whether the engine was loaded by another process, of which this one is
  // a fork: its state must not be used here.
  bool inheritedByFork() const;

  // Whether a project is open: the one answer every command and routine
  // goes by.
  bool projectOpen() const { return projectHandle != 0; }
  // The path the open project was opened from, so that messages can name
  // it; empty while none is open.
  const std::wstring& openProjectPath() const { return projectPath; }
  // The engine opened the project at path as handle.
  void projectOpened(int handle, const std::wstring& path);

  std::shared_ptr<ITavik> api;
  // The process that loaded api.
  long loadedBy = 0;
  std::unique_ptr<TavikSpace> space;
  // Set when a close unloaded the library and could not load it again: its
  // path and the system's reason. Cleared by the next successful load.
  std::wstring lostLibrary;
  std::wstring lostReason;

 private:
  // The project is closed, or gone with its engine.
  void forgetProject();

  // Set and cleared together: 0 and empty while no project is open.
  int projectHandle = 0;
  std::wstring projectPath;
};

class TavikEnvironmentState {
 public:
  // Throws std::runtime_error in a process forked after the engine was
  // loaded: the engine's threads and open files do not survive a fork.
  static TavikResources& getTavikResources();
  // The process that loaded the engine when this one is a fork of it;
  // 0 otherwise. Never throws.
  static long forkedFrom();
  // Tears the state down; for the package's unload only.
  static void releaseTavikResources();

 private:
  TavikEnvironmentState() {}
};

}  // namespace Tavik

#endif
