// The engine API as the model layer names it.
#ifndef TAVIK4R_ENGINE_ITAVIK_H
#define TAVIK4R_ENGINE_ITAVIK_H

#include "engine/LoadedTavikAPI.h"

#endif
