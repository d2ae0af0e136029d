// quarvel-icons: the program icon as PNG files, drawn by the window program's own
// artwork, for the installation (a build tool, not installed).
#include "qt/IconFiles.h"

int main(int argc, char** argv) { return quarvel::RunIconTool(argc, argv); }
