#include "scan/cell_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "scan/atomic_file.h"

namespace fs = std::filesystem;

namespace {

constexpr char kRefutation[] = ".refutation";

// The names of the NAME.refutation files in folder, sorted.
std::vector<std::string> Refutations(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == kRefutation) names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Work/NAME + ending compressed into partial/NAME + ending + ".gz".
bool StoreOne(const std::string& work, const std::string& partial, const std::string& file_name, std::string* why) {
  const std::string source = (fs::path(work) / file_name).string();
  std::ifstream in(source, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || text.str().empty()) {
    *why = "the prover left no file " + source;
    return false;
  }
  return WriteFileSynchronised((fs::path(partial) / (file_name + ".gz")).string(), Gzip(text.str()), why);
}

}  // namespace

std::string CellFolder(const std::string& out_dir, const CellId& id) {
  return (fs::path(out_dir) / "cells" / CellName(id)).string();
}

std::string WorkFolder(const std::string& out_dir, const CellId& id) {
  return (fs::path(out_dir) / "work" / CellName(id)).string();
}

bool PrepareWorkFolder(const std::string& out_dir, const CellId& id, std::string* why) {
  const std::string folder = WorkFolder(out_dir, id);
  std::error_code error;
  fs::remove_all(folder, error);
  if (!error) fs::create_directories(folder, error);
  if (error) {
    *why = "cannot create " + folder + ": " + error.message();
    return false;
  }
  return true;
}

void RemoveWorkFolder(const std::string& out_dir, const CellId& id) {
  std::error_code error;
  fs::remove_all(WorkFolder(out_dir, id), error);
}

void RemoveEmptyWorkRoot(const std::string& out_dir) {
  std::error_code error;
  fs::remove(fs::path(out_dir) / "work", error);  // fails, harmlessly, unless empty
}

bool StoreCellFiles(const std::string& out_dir, const CellId& id, const std::vector<std::string>& certificates,
                    std::string* why) {
  const std::string work = WorkFolder(out_dir, id);
  const std::vector<std::string> refutations = Refutations(work);
  if (certificates.empty() && refutations.empty()) return true;
  const std::string final_folder = CellFolder(out_dir, id), partial = final_folder + ".partial";
  std::error_code error;
  fs::remove_all(partial, error);
  fs::create_directories(partial, error);
  if (error) {
    *why = "cannot create " + partial + ": " + error.message();
    return false;
  }
  for (const std::string& name : certificates) {
    if (!StoreOne(work, partial, name + ".cert", why)) return false;
  }
  for (const std::string& name : refutations) {
    if (!StoreOne(work, partial, name + kRefutation, why)) return false;
  }
  if (!SyncFolder(partial, why)) return false;
  fs::remove_all(final_folder, error);
  fs::rename(partial, final_folder, error);
  if (error) {
    *why = "cannot rename " + partial + " to " + final_folder + ": " + error.message();
    return false;
  }
  return SyncFolder((fs::path(out_dir) / "cells").string(), why);
}
