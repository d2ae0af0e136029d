#pragma once
// The real files of the shared folder (object corpus, parks), for tests that read them.
#include <filesystem>
#include <string>

namespace quarvel {

// A copy of `sharedDir`/corpus in a folder of this process's own, made the first time it
// is asked for and removed at exit. The check opens files without sharing, so tests in
// other processes that read the same real files at the same moment would otherwise be
// refused them. Empty when there is no corpus beside the project.
const std::filesystem::path& CorpusCopy(const std::string& sharedDir);

// The same for any folder `name` of `sharedDir` ("parks", say).
const std::filesystem::path& SharedFolderCopy(const std::string& sharedDir, const std::string& name);

}  // namespace quarvel
