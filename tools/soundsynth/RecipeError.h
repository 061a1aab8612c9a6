#pragma once

#include <stdexcept>
#include <string>

namespace soundsynth {

// A fault in a recipe, located by file and line: what() reads "<file>:<line>: <message>".
class RecipeError : public std::runtime_error {
  public:
    RecipeError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
          file_(file),
          line_(line),
          message_(message) {}

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& message() const { return message_; }

  private:
    std::string file_;
    int line_;
    std::string message_;
};

}  // namespace soundsynth
