#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are
# missing. As root it uses apt-get; otherwise it names the packages to install.
set -euo pipefail

packages=(g++ cmake make libmpfr-dev libgmp-dev libgtest-dev libbenchmark-dev ghostscript libtbb-dev libflint-arb-dev libcli11-dev zlib1g-dev python3-matplotlib clang libclang-rt-14-dev libopenmpi-dev openmpi-bin)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
