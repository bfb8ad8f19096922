/*
 * Owns the heap array behind INTERVAL_VECTOR: constructors allocate it or take it over, assignment
 * fills or replaces it, and the destructor frees it. An empty vector pairs nElements 0 with a null
 * pointer, and both assignments rely on that pairing. Failed allocation and mismatched dimensions
 * print a message and exit the process instead of throwing.
 */
#include "interval/interval_vector.h"

#include <cstdlib>
#include <iostream>
#include <new>

namespace {

[[noreturn]] void Fatal(const char* message) {
  std::cerr << message << "\n";
  std::exit(EXIT_FAILURE);
}

INTERVAL* Allocate(int n) {
  if (n <= 0) return nullptr;
  INTERVAL* p = new (std::nothrow) INTERVAL[static_cast<std::size_t>(n)];
  if (p == nullptr) Fatal("INTERVAL_VECTOR: out of memory");
  return p;
}

}  // namespace

INTERVAL_VECTOR::INTERVAL_VECTOR(int n) : nElements(n > 0 ? n : 0), theElements(Allocate(n)) {}

INTERVAL_VECTOR::INTERVAL_VECTOR(const INTERVAL_VECTOR& other)
    : nElements(other.nElements), theElements(Allocate(other.nElements)) {
  for (int i = 0; i < nElements; ++i) theElements[i] = other.theElements[i];
}

INTERVAL_VECTOR::INTERVAL_VECTOR(INTERVAL_VECTOR&& other) noexcept
    : nElements(other.nElements), theElements(other.theElements) {
  // Without this reset both destructors would delete the same array.
  other.nElements = 0;
  other.theElements = nullptr;
}

INTERVAL_VECTOR& INTERVAL_VECTOR::operator=(const INTERVAL_VECTOR& other) {
  if (this == &other) return *this;
  // An empty target holds no array, so overwriting the pointer leaks nothing; a 2-element target
  // accepts only a 2-element source, not even an empty one.
  if (nElements == 0) {
    theElements = Allocate(other.nElements);
    nElements = other.nElements;
  } else if (other.nElements != nElements) {
    Fatal("INTERVAL_VECTOR: assignment between vectors of different dimension");
  }
  for (int i = 0; i < nElements; ++i) theElements[i] = other.theElements[i];
  return *this;
}

INTERVAL_VECTOR& INTERVAL_VECTOR::operator=(INTERVAL_VECTOR&& other) {
  if (this == &other) return *this;
  if (nElements != 0 && other.nElements != nElements) {
    Fatal("INTERVAL_VECTOR: assignment between vectors of different dimension");
  }
  delete[] theElements;
  nElements = other.nElements;
  theElements = other.theElements;
  other.nElements = 0;
  other.theElements = nullptr;
  return *this;
}

INTERVAL_VECTOR::~INTERVAL_VECTOR() { delete[] theElements; }

std::ostream& operator<<(std::ostream& os, const INTERVAL_VECTOR& v) {
  os << "(";
  // Indices start at 1 because operator() subtracts one.
  for (int i = 1; i <= v.nElements; ++i) {
    if (i > 1) os << " ; ";
    os << v(i);
  }
  return os << ")";
}
