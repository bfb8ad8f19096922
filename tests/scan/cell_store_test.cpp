// The files of a finished cell: what the prover left in the work folder,
// compressed into the cell's folder, which appears complete or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scan/cell_store.h"
#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Gunzip;
using scan_test::Slurp;
using scan_test::Snapshot;

namespace {

const CellId kCell{1, 2, 3};

class CellStore : public ScratchDirTest {};

TEST_F(CellStore, StoresCertificatesAndRefutationsCompressedAndNothingElse) {
  const struct {
    const char* what;
    std::vector<std::string> left;          // files the prover left in the work folder
    std::vector<std::string> certificates;  // the certificates the cell needs
    bool stored;                            // true: StoreCellFiles succeeds
    std::vector<std::string> folder;        // the cell folder's files afterwards (none: no folder)
  } cases[] = {
      {"a proved cell", {"Cond11.cert", "Cond12.cert", "Cond11_dat.txt"}, {"Cond11", "Cond12"}, true,
       {"Cond11.cert.gz", "Cond12.cert.gz"}},
      {"a proved cell with a refutation beside", {"Cond11.cert", "Cond23.refutation"}, {"Cond11"}, true,
       {"Cond11.cert.gz", "Cond23.refutation.gz"}},
      {"a refuted cell", {"Cond11.cert", "Cond23.refutation", "Cond23_dat.txt"}, {}, true, {"Cond23.refutation.gz"}},
      {"a cell neither proved nor refuted", {"Cond11.cert", "Cond12_dat.txt"}, {}, true, {}},
      {"a proved cell with a certificate missing", {"Cond11.cert"}, {"Cond11", "Cond12"}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("s");
    std::string why;
    ASSERT_TRUE(PrepareWorkFolder("s", kCell, &why)) << why;
    // What an earlier, unfinished attempt left.
    fs::create_directories(CellFolder("s", kCell) + ".partial");
    std::ofstream(CellFolder("s", kCell) + ".partial/Cond33.cert.gz") << "old";
    for (const std::string& name : c.left) std::ofstream(WorkFolder("s", kCell) + "/" + name) << "text of " << name;
    EXPECT_EQ(StoreCellFiles("s", kCell, c.certificates, &why), c.stored) << why;
    std::vector<std::string> stored;
    for (const auto& file : Snapshot(CellFolder("s", kCell))) {
      stored.push_back(file.first);
      const std::string original = file.first.substr(0, file.first.size() - 3);
      EXPECT_EQ(Gunzip(file.second), "text of " + original);
    }
    EXPECT_EQ(stored, c.folder);
    if (!c.stored) {
      EXPECT_NE(why.find("Cond12.cert"), std::string::npos) << why;
    }
    if (c.stored && !c.folder.empty()) {
      EXPECT_FALSE(fs::exists(CellFolder("s", kCell) + ".partial"));
    }
  }
}

}  // namespace
