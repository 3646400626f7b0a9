// Finding, loading and checking the figure module, and rendering through it.

#include "FigureLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "FigureModuleEntry.h"

namespace velmora {

namespace {

constexpr const char* kCannot = "the figure renderer cannot be loaded: ";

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

// An open module and its render entry, or what is wrong with it.
struct TModule {
  void* handle = nullptr;
  TRenderFigureEntry entry = nullptr;
};

// Opens `path` and takes its render entry if it states this program's
// version; else closes it again and says why in `problem`.
TModule OpenModule(const std::string& path, std::string& problem) {
  void* const handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    problem = kCannot + LoadError();
    return {};
  }
  const std::string needs = "; this program needs version " + std::to_string(kFigureModuleVersion);
  if (void* const version = ::dlsym(handle, kFigureModuleVersionEntry); version == nullptr) {
    problem = "the figure renderer " + path + " states no version" + needs;
  } else if (const int stated = reinterpret_cast<TFigureModuleVersionEntry>(version)();
             stated != kFigureModuleVersion) {
    problem = "the figure renderer " + path + " is version " + std::to_string(stated) + needs;
  } else if (void* const entry = ::dlsym(handle, kRenderFigureEntry); entry == nullptr) {
    problem = kCannot + LoadError();
  } else {
    return {handle, reinterpret_cast<TRenderFigureEntry>(entry)};
  }
  ::dlclose(handle);
  return {};
}

// The installed place relative to the program, then the program's own
// folder (the build tree); the first module there of this version.
TRenderFigureEntry LoadEntry(std::string& problem) {
  problem = std::string(kCannot) + "no " VELMORA_FIGURE_MODULE_NAME " beside the program";
  const std::string folder = ProgramFolder();
  if (folder.empty()) return nullptr;
  for (const std::string& path : {folder + VELMORA_FIGURE_MODULE_INSTALLED, folder + VELMORA_FIGURE_MODULE_NAME}) {
    if (::access(path.c_str(), R_OK) != 0) continue;
    if (const TModule module = OpenModule(path, problem); module.entry != nullptr) return module.entry;
  }
  return nullptr;
}

TRendered Render(TRenderFigureEntry entry, const TFigureInput& input, TFigureFormat format,
                 const std::string& pdf_date) {
  TRendered rendered;
  entry(&input, static_cast<int>(format), &pdf_date, &rendered);
  return rendered;
}

}  // namespace

TRendered RenderFigureInModule(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date) {
  static std::string problem;
  static const TRenderFigureEntry entry = LoadEntry(problem);
  if (entry == nullptr) return {"", problem};
  return Render(entry, input, format, pdf_date);
}

TRendered RenderFigureInModuleAt(const std::string& path, const TFigureInput& input, TFigureFormat format,
                                 const std::string& pdf_date) {
  std::string problem;
  const TModule module = OpenModule(path, problem);
  if (module.entry == nullptr) return {"", problem};
  TRendered rendered = Render(module.entry, input, format, pdf_date);
  ::dlclose(module.handle);
  return rendered;
}

}  // namespace velmora
