// Writes the Windows program's icon and flag files from the Qt program's pictures.
#include "qt/ArtworkTool.h"

int main(int argc, char* argv[]) { return quarvel::RunArtworkTool(argc, argv); }
