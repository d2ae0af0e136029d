#pragma once
// The text of a file time (FileTimeText, made by the platform layer from the user's
// formats). FormatFileTime (app/Utility.h) returns this text through the result ring.
#include "platform/FileTimeText.h"
