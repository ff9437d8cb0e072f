#pragma once
// The error of broken generator input (a puzzle the category map lacks, a duplicate key, a
// missing cap, a table without the room difficulty's entry). It ends the generator run: a stage
// throws it inside its own work and its entry point logs the message and gives no result, so
// no error leaves the generator as an exception.
#include <stdexcept>

class GeneratorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
