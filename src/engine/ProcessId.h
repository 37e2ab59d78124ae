// The id of the running process. A process forked from R (parallel's
// mclapply, a multicore plan) inherits the engine state, but not the engine
// library's threads, and shares its open files with the parent: the engine
// state remembers which process loaded it.
#ifndef TAVIK4R_ENGINE_PROCESSID_H
#define TAVIK4R_ENGINE_PROCESSID_H

namespace Tavik {

long currentProcessId();

}  // namespace Tavik

#endif
