#pragma once
// The program's version, set once in the build (the project's VERSION) and shown by the
// About box, quarvel-cli --version and the package's name.
namespace quarvel {

// "1.10": the version as the build was given it.
const char* ProgramVersion();

}  // namespace quarvel
