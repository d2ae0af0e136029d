#pragma once

namespace quarvel {

// The program's standard streams: whether a person watches them, and how they write.

// True when the standard error stream is a terminal (a console on Windows), false when
// it goes to a file or a pipe.
bool IsStandardErrorTerminal();

// Makes standard output and standard error write their bytes as they are, so that a
// program's output is the same on every system: on Windows "\n" is then no longer
// written as "\r\n". Elsewhere there is nothing to do. Call before the first output.
void WriteStandardStreamsUnchanged();

}  // namespace quarvel
