// quarvel-cli: the command-line program over the object check.
#include "cli/CliProgram.h"

int main(int argc, char** argv) { return quarvel::RunCliProgram(argc, argv); }
