#pragma once
// The one failure type of the algebra layer. Its message is a plain sentence for the user.
#include <stdexcept>
#include <string>

namespace cas {

class CasError : public std::runtime_error {
  public:
    explicit CasError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cas
