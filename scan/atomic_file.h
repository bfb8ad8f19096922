// Files of the scan folder that are complete or absent: written under a
// temporary name, synchronised, renamed into place, and the folder
// synchronised so that the rename itself survives a crash.
#pragma once

#include <string>

// Writes data to path that way. False with the reason; then path is as before.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* why);

// Writes data to path and synchronises it, without a temporary name: for the
// files of a folder that becomes visible under its final name only once they
// are complete. False with the reason.
bool WriteFileSynchronised(const std::string& path, const std::string& data, std::string* why);

// Synchronises the folder's entries (after a rename or a new file in it).
bool SyncFolder(const std::string& folder, std::string* why);

// data compressed in the gzip format (zlib, its default level).
std::string Gzip(const std::string& data);
