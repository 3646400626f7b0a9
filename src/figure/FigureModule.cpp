#include "FigureModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace velmora {

namespace {

// The folder of the running program, from the system's own record of it
// (never the working folder or the environment).
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.find_last_of('/') + 1);
}

std::string LoadError() {
  const char* error = ::dlerror();
  return error != nullptr ? error : "unknown error";
}

// The installed place relative to the program, then the program's own
// folder (the build tree).
TRenderFigureEntry LoadEntry(std::string& problem) {
  constexpr const char* kCannot = "the figure renderer cannot be loaded: ";
  problem = std::string(kCannot) + "no " VELMORA_FIGURE_MODULE_NAME " beside the program";
  const std::string folder = ProgramFolder();
  if (folder.empty()) return nullptr;
  for (const std::string& path : {folder + VELMORA_FIGURE_MODULE_INSTALLED, folder + VELMORA_FIGURE_MODULE_NAME}) {
    if (::access(path.c_str(), R_OK) != 0) continue;
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      problem = kCannot + LoadError();
      continue;
    }
    if (void* const entry = ::dlsym(module, kRenderFigureEntry)) return reinterpret_cast<TRenderFigureEntry>(entry);
    problem = kCannot + LoadError();
    ::dlclose(module);
  }
  return nullptr;
}

}  // namespace

TRendered RenderFigureInModule(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date) {
  static std::string problem;
  static const TRenderFigureEntry entry = LoadEntry(problem);
  if (entry == nullptr) return {"", problem};
  TRendered rendered;
  entry(&input, static_cast<int>(format), &pdf_date, &rendered);
  return rendered;
}

}  // namespace velmora
