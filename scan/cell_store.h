// The files of finished cells in the scan folder: DIR/cells/ID/NAME.cert.gz
// for the certificates of a proved cell, DIR/cells/ID/NAME.refutation.gz for
// the refutation certificates of statements shown false. The prover writes a
// cell's files into DIR/work/ID; once the cell has ended they are compressed
// into DIR/cells/ID.partial, each synchronised to the disk, and that folder
// is renamed to DIR/cells/ID, before the cell's journal line is written, so a
// journal line always has its complete folder on the disk.
#pragma once

#include <string>
#include <vector>

#include "scan/scan_geometry.h"

std::string CellFolder(const std::string& out_dir, const CellId& id);
std::string WorkFolder(const std::string& out_dir, const CellId& id);

// An empty DIR/work/ID for the prover (removing what a crash left there).
bool PrepareWorkFolder(const std::string& out_dir, const CellId& id, std::string* why);
void RemoveWorkFolder(const std::string& out_dir, const CellId& id);
// Removes DIR/work when it is empty: once the scan stops, by whoever ends last.
void RemoveEmptyWorkRoot(const std::string& out_dir);

// Compresses WorkFolder/NAME.cert of every name of certificates, and every
// NAME.refutation the prover left there, into CellFolder (replacing a folder
// an earlier, unfinished attempt left). Nothing is written when there is
// nothing to store. False with the reason when a certificate is missing or a
// file cannot be written.
bool StoreCellFiles(const std::string& out_dir, const CellId& id, const std::vector<std::string>& certificates,
                    std::string* why);
