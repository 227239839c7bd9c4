/*
 * Loads the ECU link library from the program's folder at run time, looks up its create and
 * destroy factory functions, and makes one link object. The destructor destroys that object
 * through the library's own destroy function before unloading the library, because the function
 * lives inside the library.
 */
#include "LinkLoader.h"

#include "ProgramFolder.h"
#include "Utf8Path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The library's handle and its symbols: dlopen on POSIX systems, LoadLibraryW
// on Windows (with the wide path, so a folder of any name works).
void* OpenLibrary(const std::string& path, std::string* error) {
#ifdef _WIN32
  HMODULE module = ::LoadLibraryW(platform::WideFromUtf8(path).c_str());
  if (module == nullptr) *error = "error " + std::to_string(::GetLastError());
  return reinterpret_cast<void*>(module);
#else
  // RTLD_NOW resolves every symbol when the library loads, so a library with unresolved symbols is
  // refused here rather than in a later call. RTLD_LOCAL keeps its symbols private.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) *error = ::dlerror();
  return handle;
#endif
}

void* Symbol(void* handle, const char* name) {
#ifdef _WIN32
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
#else
  return ::dlsym(handle, name);
#endif
}

void CloseLibrary(void* handle) {
#ifdef _WIN32
  ::FreeLibrary(static_cast<HMODULE>(handle));
#else
  ::dlclose(handle);
#endif
}

}  // namespace

LinkLoader::~LinkLoader() {
  if (link_ != nullptr && destroy_ != nullptr) destroy_(link_);
  if (handle_ != nullptr) CloseLibrary(handle_);
}

std::string LinkLoader::ProgramFolder() {
  std::string folder = platform::Utf8OfPath(platform::ProgramFolder());
  // A separator is added when it is missing, so a file name can be appended directly.
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// When a step fails after the library has opened, handle_ stays set and the destructor closes the
// library.
bool LinkLoader::Load(std::string* error) {
  const std::string path = ProgramFolder() + ECU_LINK_LIBRARY_FILE;
  std::string why;
  handle_ = OpenLibrary(path, &why);
  if (handle_ == nullptr) {
    *error = "cannot load the link library: " + why;
    return false;
  }
  auto create = reinterpret_cast<CreateClassInstanceFn>(Symbol(handle_, ECU_LINK_CREATE_SYMBOL));
  destroy_ = reinterpret_cast<DestroyClassInstanceFn>(Symbol(handle_, ECU_LINK_DESTROY_SYMBOL));
  if (create == nullptr || destroy_ == nullptr) {
    *error = path + " is not an ECU link library (factory functions missing)";
    return false;
  }
  link_ = create();
  if (link_ == nullptr) {
    *error = "the link library could not create its link object";
    return false;
  }
  return true;
}
