// The polygon library interface: every other file includes this and calls clip::, never the
// library underneath.
#pragma once
#include "artwork/clip/boolean.h"
#include "artwork/clip/inflate.h"
#include "artwork/clip/measures.h"
#include "artwork/clip/offset.h"
#include "artwork/clip/poly_tree.h"
#include "artwork/clip/range_error.h"
#include "artwork/clip/trim_collinear.h"
#include "artwork/clip/types.h"
