// Helpers of the scan tests: a folder's files as text, scan.json without what
// may differ between equal scans (times, date, workers), gunzip.
#pragma once

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace scan_test {

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every regular file under folder (relative path -> bytes).
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[std::filesystem::relative(entry.path(), folder).string()] = Slurp(entry.path());
  }
  return files;
}

// The certificates of a scan folder: cells/**.
inline std::map<std::string, std::string> Certificates(const std::filesystem::path& folder) {
  return Snapshot(folder / "cells");
}

inline std::string WithoutTimes(const std::string& json) {
  static const std::regex seconds("\"(cpu_seconds|wall_seconds|cell_wall_seconds)\": [0-9.]+");
  static const std::regex date("\"date\": \"[^\"]*\"");
  static const std::regex jobs("\"jobs\": [0-9]+");
  return std::regex_replace(std::regex_replace(std::regex_replace(json, seconds, "\"$1\": T"), date, "\"date\": D"),
                            jobs, "\"jobs\": J");
}

inline std::string Gunzip(const std::string& data) {
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  std::string out;
  char buffer[1 << 14];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof(buffer);
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof(buffer) - stream.avail_out);
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::string();
}

}  // namespace scan_test
