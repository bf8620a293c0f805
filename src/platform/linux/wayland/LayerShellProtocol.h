// The generated layer-shell client header names a parameter "namespace",
// a C++ keyword; it is renamed while the header is read.
#pragma once

#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
