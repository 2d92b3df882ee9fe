// The game executable: parses the flags and hands over to the runner.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.ok()) {
    std::cerr << "kelto: " << parsed.error << "\n\n" << app::helpText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::helpText();
    return 0;
  }
  return app::run(parsed.options, std::cout);
}
