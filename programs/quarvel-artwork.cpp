// quarvel-artwork: the program's pictures as the files the Windows resources and the
// installation's icon theme take (a build tool, not installed).
#include "qt/ArtworkTool.h"

int main(int argc, char* argv[]) { return quarvel::RunArtworkTool(argc, argv); }
