#pragma once

namespace quarvel {

// The command-line program: its commands chosen by the first argument.

// Runs quarvel-cli with the process's arguments; returns the exit status.
int RunCliProgram(int argc, char** argv);

}  // namespace quarvel
