#pragma once
// An object file's times (the Properties dialog shows them): read by the platform layer.
#include "platform/FileTimes.h"
