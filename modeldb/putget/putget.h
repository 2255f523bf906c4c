// Put/get layer of the model database: every model record kind of the
// current super element, created, read, changed, found and deleted through
// typed routines on top of the engine (modeldb/engine/engine.h).
#pragma once

#include "modeldb/putget/concepts.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/modelfile.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/properties.h"
#include "modeldb/putget/schema.h"
#include "modeldb/putget/sets.h"
