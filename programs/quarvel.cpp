// The window program: the Qt front end over the application layer.
#include "qt/WindowProgram.h"

int main(int argc, char* argv[]) { return quarvel::RunQtProgram(argc, argv); }
