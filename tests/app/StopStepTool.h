#pragma once
// The stop step tool, for the tests of a command that is interrupted or terminated while
// it writes a file:
//   quarvel-stop-step clone FILE NEWNAME SIGNAL
//   quarvel-stop-step extract PARK FOLDER SIGNAL
// runs the command as quarvel-cli does and sends itself the signal (its number) once the
// new file holds part of its bytes.

// When the signal did not end the tool.
constexpr int kStopStepToolNotStopped = 1;
// For wrong arguments.
constexpr int kStopStepToolUsage = 2;
