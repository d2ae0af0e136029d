#pragma once
// The commands that look inside one object file: "images" writes every image as a PNG
// file, "info" prints the texts of the Properties dialog.
#include <ostream>
#include <string>
#include <vector>

namespace quarvel {

// `args` are the arguments after the command's name. Exit codes: 0 done, 1 the file was
// refused or something could not be shown or written, 2 wrong arguments.

// images FILE --out DIR: writes image i as DIR/<file name without extension>_<i>.png
// (i from 0, five digits), magenta where the image is transparent, and prints each path.
int RunImagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// info [--language N] FILE: the Properties texts, one labelled line each, the string
// table's lines (the object's texts in language N, 0 by default) indented below its label.
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarvel
