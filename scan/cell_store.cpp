/*
 * Manages a cell's two folders under the scan folder: work for files being produced, cells for the
 * finished, compressed ones. StoreCellFiles reads from the first and fills a .partial folder
 * beside the final one, then swaps it in by rename, so the final name never shows a half-filled
 * folder. The work folder is left for the caller to remove.
 */
#include "scan/cell_store.h"

#include <fstream>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "scan/atomic_file.h"

namespace fs = std::filesystem;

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
  // Skipped if the removal failed, so the first error is the one reported.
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

bool StoreCertificates(const std::string& out_dir, const CellId& id, const std::vector<std::string>& names,
                       std::string* why) {
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(name + ".cert");
  return StoreCellFiles(out_dir, id, files, why);
}

bool StoreCellFiles(const std::string& out_dir, const CellId& id, const std::vector<std::string>& files,
                    std::string* why) {
  const std::string final_folder = CellFolder(out_dir, id), partial = final_folder + ".partial";
  std::error_code error;
  fs::remove_all(partial, error);
  fs::create_directories(partial, error);
  if (error) {
    *why = "cannot create " + partial + ": " + error.message();
    return false;
  }
  for (const std::string& file : files) {
    const std::string source = (fs::path(WorkFolder(out_dir, id)) / file).string();
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // in is in a failed state when the file could not be opened; an empty file is refused as well.
    if (!in || text.str().empty()) {
      *why = "the prover left no " + source;
      return false;
    }
    if (!WriteFileAtomically((fs::path(partial) / (file + ".gz")).string(), Gzip(text.str()), why)) {
      return false;
    }
  }
  // rename cannot replace a folder that has files in it, so an older one is removed first. If that
  // removal fails, the rename fails too and its error is reported.
  fs::remove_all(final_folder, error);
  fs::rename(partial, final_folder, error);
  if (error) {
    *why = "cannot rename " + partial + " to " + final_folder + ": " + error.message();
    return false;
  }
  // The rename is an entry of the cells folder, so that folder is synchronised to make it last.
  return SyncFolder((fs::path(out_dir) / "cells").string(), why);
}
