// The certificates of proved cells in the scan folder: DIR/cells/ID/NAME.cert.gz.
// The prover writes a cell's certificates into DIR/work/ID; once the cell is
// proved they are compressed into DIR/cells/ID.partial and that folder is
// renamed to DIR/cells/ID, before the cell's journal line is written, so a
// journal line of a proved cell always has its complete folder.
#pragma once

#include <string>
#include <vector>

#include "scan/scan_geometry.h"

std::string CellFolder(const std::string& out_dir, const CellId& id);
std::string WorkFolder(const std::string& out_dir, const CellId& id);

// An empty DIR/work/ID for the prover (removing what a crash left there).
bool PrepareWorkFolder(const std::string& out_dir, const CellId& id, std::string* why);
void RemoveWorkFolder(const std::string& out_dir, const CellId& id);

// Compresses WorkFolder/NAME.cert of every name into CellFolder (replacing
// one an earlier, unfinished attempt left). False with the reason when a
// certificate is missing or a file cannot be written.
bool StoreCertificates(const std::string& out_dir, const CellId& id, const std::vector<std::string>& names,
                       std::string* why);

// The same for any files of WorkFolder (e.g. "Cond23.refutation" of a refuted
// cell), each stored as FILE.gz.
bool StoreCellFiles(const std::string& out_dir, const CellId& id, const std::vector<std::string>& files,
                    std::string* why);
