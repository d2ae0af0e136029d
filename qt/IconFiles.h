#pragma once
// The program icon as PNG files, for installing it where the desktop finds it.
#include <QString>

namespace quarvel {

// Writes the program icon (DrawProgramIcon) at every size of kProgramIconSizes as
// `folder`/<N>x<N>/apps/`name`.png, the layout of an icon theme. False, after saying
// which file on stderr, when one cannot be written.
bool WriteIconFiles(const QString& folder, const QString& name);

// The icon tool: quarvel-icons FOLDER NAME, on Qt's offscreen platform unless another is
// chosen. The process's exit code: 0 when every file was written, 1 when one was not,
// 2 for wrong arguments.
int RunIconTool(int argc, char** argv);

}  // namespace quarvel
