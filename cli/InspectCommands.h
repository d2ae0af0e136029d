#pragma once
// The commands that look inside one object file: "images" writes every image as a PNG
// file, "info" prints the texts of the Properties dialog.
//
// `args` are the arguments after the command's name. Exit status: 0 done; 1 the file was
// refused, or an image could not be shown or written; 2 wrong arguments, a FILE that
// cannot be read, or output that cannot be written.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quarvel {

// images [--overwrite] [--max-pixels N] --out DIR FILE: writes image i as
// DIR/<file name without extension>_<i>.png (i from 0, five digits), magenta where the
// image is transparent, and prints each path. Each PNG file is created new, never through
// a link, and never over an existing file unless --overwrite is given (then the new file
// is renamed over it, which replaces a link rather than its target). Nothing is written
// when the images hold more than --max-pixels pixels in all (kDefaultMaxPixels; 0 lifts
// the limit).
constexpr uint64_t kDefaultMaxPixels = 100'000'000;
int RunImagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string ImagesSynopsis();

// info [--language N] FILE: the Properties texts, one labelled line each, the string
// table's lines (the object's texts in language N, 0 by default) indented below its
// label; control characters shown as \xNN.
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string InfoSynopsis();

// The last lines of both commands' help: their exit status.
extern const char kInspectExitStatus[];

}  // namespace quarvel
