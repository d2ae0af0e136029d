#pragma once
// The archive step tool, for the tests of a process that dies while it archives:
//   quarvel-archive-step ARCHIVE OBJECT-FILE STEP
// archives the object file into the archive and ends itself abruptly, as a kill would,
// when the update reaches its step number STEP (counted from 0).

// The tool's exit status when it ended itself at the step.
constexpr int kArchiveStepToolKilled = 42;
// When the update never reached the step.
constexpr int kArchiveStepToolNotReached = 1;
// For wrong arguments or an object file that does not pass the check.
constexpr int kArchiveStepToolUsage = 2;
