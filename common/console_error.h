// The console's own kind of error: raised where the original toolkit would
// raise an exception (a slot that is not an integer, a refused write of the
// configuration file, a failed read of the return file) and caught at the
// boundary of every event handler, which shows it in the default error box.
#pragma once

#include <stdexcept>
#include <string>

class ConsoleError : public std::runtime_error {
  public:
    // message is UTF-8.
    explicit ConsoleError(const std::string& message) : std::runtime_error(message) {}
};
