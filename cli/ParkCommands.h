#pragma once
// quarvel-cli park and extract: what saved games, scenarios, track designs and OpenRCT2
// parks need against a folder, and writing out the objects they carry.
#include <ostream>
#include <string>
#include <vector>

#include "park/ExtractPacked.h"

namespace quarvel {

// park [--folder DIR] [--recursive] [--format FORMAT] FILE...: each FILE's kind, scenario name,
// packed objects, checksum and needs against the objects of DIR (with --recursive, of its
// whole tree; none without --folder). Exit status 0 when every need is present, packed or
// one of OpenRCT2's own; 1 when one is missing or another version, or a FILE is damaged (a
// problem of level Error); 2 on a usage error, a FILE that cannot be read as a park,
// scenario or track design, a DIR that cannot be read, or output that cannot be written.
int RunParkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string ParkSynopsis();

// extract --into DIR FILE: writes the .DAT objects FILE carries into DIR (which must
// exist) as cloning writes, one line per object on what was done. Exit status 0 when
// each is written or already there (an OpenRCT2 object file is left to OpenRCT2); 1 when
// one could not be written (damaged, no free name, the system refused); 2 on a usage
// error, a FILE that cannot be read, a DIR that is not a readable folder, or output that
// cannot be written.
int RunExtractCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const ExtractStepHook& hook = {});
std::string ExtractSynopsis();

}  // namespace quarvel
