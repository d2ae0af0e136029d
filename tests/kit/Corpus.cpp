#include "kit/Corpus.h"

#include <memory>
#include <mutex>

#include "kit/TestSystem.h"

namespace quarvel {

namespace fs = std::filesystem;

const fs::path& CorpusCopy(const std::string& sharedDir) {
  static std::once_flag once;
  static std::unique_ptr<TempFolder> folder;
  static fs::path copy;
  std::call_once(once, [&] {
    const fs::path corpus = (fs::path(sharedDir) / "corpus").lexically_normal();
    std::error_code error;
    if (!fs::is_directory(corpus, error)) return;
    folder = std::make_unique<TempFolder>("quarvel-corpus-");
    const fs::path target = folder->Path() / "corpus";
    fs::copy(corpus, target, fs::copy_options::recursive, error);
    if (!error) copy = target;
  });
  return copy;
}

}  // namespace quarvel
