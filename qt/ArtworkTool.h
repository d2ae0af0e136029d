#pragma once
// The build tool quarvel-artwork: writes the program's pictures as files (ArtworkFiles),
// drawn as the Qt program draws them:
//   quarvel-artwork windows FOLDER      FOLDER/Quarvel.ico and FOLDER/Flags.bmp, which the
//                                       Windows build compiles into its resources;
//   quarvel-artwork icons FOLDER NAME   FOLDER/<N>x<N>/apps/NAME.png at the icon theme's
//                                       sizes, which the installation holds.
// Needs no display (Qt's offscreen platform unless another is chosen). Returns the exit
// code: 0, 1 when a file cannot be written, 2 for a usage error.
namespace quarvel {

int RunArtworkTool(int argc, char* argv[]);

}  // namespace quarvel
