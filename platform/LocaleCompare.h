#pragma once
// The system's text comparison, the same in every locale.
#include <cstddef>
#include <cstdint>

namespace quarvel {

// Compares `aLength` characters at `a` with `bLength` characters at `b`, 8-bit texts in
// the system code page, under the locale-independent (root / invariant) collation:
// symbols (punctuation, blanks and other symbols) and character width are ignored, and
// letter case too unless `caseSensitive`. Returns 1 (a sorts before b), 2 (equal) or
// 3 (a sorts after b). Returns 0 when the comparison fails and sets `error` to a system
// error code: with ICU an errno value (ENOMEM when memory ran out, ENOENT when the
// collation data is missing, EINVAL for any other collator failure); on Windows the
// error of CompareStringEx (invariant locale, NORM_IGNORESYMBOLS | NORM_IGNOREWIDTH and,
// unless caseSensitive, NORM_IGNORECASE) or of the conversion from the ANSI code page.
// Safe to call from any thread: each thread uses collators of its own.
int LocaleCompare(const char* a, size_t aLength, const char* b, size_t bLength,
                  bool caseSensitive, uint32_t& error);

}  // namespace quarvel
