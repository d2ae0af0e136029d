#pragma once

namespace quarvel {

// Where the game keeps its object files when installed in its usual place.

// The game's usual ObjData folder on this system, whether or not it exists: under
// "C:\Program Files" on Windows, inside Wine's drive C in the user's home folder
// elsewhere. Empty when it cannot be told (no home folder) or would not fit in a path
// buffer (kMaxPath bytes with the terminating zero).
const char* UsualGameObjDataPath();

}  // namespace quarvel
