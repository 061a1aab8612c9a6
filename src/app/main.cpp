/*
 * Runs the desktop program: it parses the arguments, starts the application, builds the game on it
 * and hands over to the main loop, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::AppOptions::parse(args, error);
    if (!options) {
        std::cerr << "trufflebash: " << error << "\n" << app::AppOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::AppOptions::usage();
        return 0;
    }
    app::Application application(*options);
    if (!application.start())
        return application.exitCode();
    // Declared after the application, so it is destroyed first, while the application it was built
    // on still exists.
    app::Game game(application);
    game.start();
    return application.runLoop();
}
