#pragma once
// The program quarvel-artwork: writes the Windows program's picture files from the
// pictures the Qt program draws (ArtworkFiles), for the Windows build's resources:
//   quarvel-artwork FOLDER
// FOLDER/Quarvel.ico (the program icon) and FOLDER/Flags.bmp (the list's flag strip).
// Needs no display. Returns the exit code: 0, 1 when a file cannot be written, 2 for a
// usage error.
namespace quarvel {

int RunArtworkTool(int argc, char* argv[]);

}  // namespace quarvel
