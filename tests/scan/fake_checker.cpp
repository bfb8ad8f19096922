// A stand-in for pendulum_check on the certificates of the stand-in prover
// (tests/scan/fake_prover.h), run by pendulum_scan --check: it takes
// `--damping LO:HI --forcing LO:HI --jobs N DIR` as the checker does and
// verifies (exit 0) when DIR holds certificates and each one's parameters
// line is exactly that box, the decimals read as the doubles they are. It
// rejects (exit 1) a certificate of another box, and every cell whose lower
// damping bound lies below PENDULUM_FAKE_CHECK_REJECT_BELOW when that is set;
// exit 2 without certificates or with bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool Pair(const std::string& text, double* lo, double* hi) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  *lo = std::strtod(text.substr(0, colon).c_str(), &end);
  *hi = std::strtod(text.substr(colon + 1).c_str(), &end);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8 || std::string(argv[1]) != "--damping" || std::string(argv[3]) != "--forcing" ||
      std::string(argv[5]) != "--jobs") {
    std::cerr << "usage: fake_checker --damping LO:HI --forcing LO:HI --jobs N DIR\n";
    return 2;
  }
  double box[4];
  if (!Pair(argv[2], &box[0], &box[1]) || !Pair(argv[4], &box[2], &box[3])) return 2;
  int certificates = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[7])) {
    if (entry.path().extension() != ".cert") continue;
    ++certificates;
    std::ifstream in(entry.path());
    std::string line;
    double read[4] = {0, 0, 0, 0};
    while (std::getline(in, line)) {
      if (line.rfind("parameters ", 0) != 0) continue;
      std::istringstream fields(line.substr(11));
      for (double& x : read) {
        std::string hex;
        fields >> hex;
        x = std::strtod(hex.c_str(), nullptr);
      }
    }
    for (int k = 0; k < 4; ++k) {
      if (read[k] != box[k]) {
        std::cout << entry.path().filename().string() << ": rejected, its box is not the one asked for\n";
        return 1;
      }
    }
  }
  if (certificates == 0) {
    std::cout << "no certificates\n";
    return 2;
  }
  const char* below = std::getenv("PENDULUM_FAKE_CHECK_REJECT_BELOW");
  if (below != nullptr && box[0] < std::strtod(below, nullptr)) {
    std::cout << "rejected by the stand-in\n";
    return 1;
  }
  std::cout << certificates << " certificates verified\n";
  return 0;
}
