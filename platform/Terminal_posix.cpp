#include "platform/Terminal.h"

#include <unistd.h>

namespace quarvel {

bool IsStandardErrorTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void WriteStandardStreamsUnchanged() {}

}  // namespace quarvel
