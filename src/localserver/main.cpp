/*
 * Turns the command line into server options, runs the server until a stop signal comes, and makes
 * the outcome the exit code: 0 after a signal or `--help`, 1 for an exception, 2 for arguments
 * that cannot be read. The server lives in `ServeUntilSignalled`, so returning from there shuts it
 * down.
 */
#include <charconv>
#include <csignal>
#include <iostream>
#include <span>

#include "localserver/local_server.h"

namespace {

constexpr const char* kUsage = R"(Usage: duskfall-server --data DIR [--port N] [--ledger FILE]

The game server and the game-data server of Duskfall Cards, for this machine only.

  --data DIR     where the players are kept
  --port N       the loopback port to listen on; 0, the default, picks a free one
  --ledger FILE  adds a line to FILE for every change committed: the route, the player's diamonds and boxes
                 before and after, the request and the answer; off without it
)";
constexpr int kUsageError = 2;

struct Arguments {
    std::filesystem::path dataFolder;
    std::uint16_t port = 0;
    std::optional<std::filesystem::path> ledger;
};

std::optional<Arguments> ParseArguments(std::span<char*> words) {
    Arguments arguments;
    // Takes the words in pairs, so a repeated option keeps its last value. An option without its
    // value stays in `words`, which the return below refuses.
    for (; words.size() >= 2; words = words.subspan(2)) {
        const std::string_view option = words[0];
        const std::string_view value = words[1];
        if (option == "--data") {
            arguments.dataFolder = value;
        } else if (option == "--ledger") {
            arguments.ledger = value;
        } else if (option == "--port") {
            // The whole word must be a number that fits the port's type: "80a" stops short of the
            // end and "70000" is out of range, so both are refused.
            const auto [end, error] = std::from_chars(value.begin(), value.end(), arguments.port);
            if (error != std::errc() || end != value.end()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return words.empty() && !arguments.dataFolder.empty() ? std::optional(arguments) : std::nullopt;
}

void ServeUntilSignalled(const Arguments& arguments) {
    // Blocked before the server's threads start, so that they inherit the mask and only `sigwait` hears these.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, signal);
    // A signal that comes while the server is still starting stays pending until `sigwait` takes
    // it, instead of ending the process without destructors.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto options = localserver::ServerOptions::For(engine::ApplicationOptions::Installed(), arguments.dataFolder);
    options.port = arguments.port;
    options.ledger = arguments.ledger;
    const localserver::LocalServer server(options);
    // With port 0 this line tells which port was picked, and `std::endl` flushes it at once even
    // into a pipe.
    std::cout << "duskfall-server is listening on " << server.Address() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    const auto arguments = ParseArguments({argv + 1, argv + argc});
    if (!arguments) {
        std::cerr << kUsage;
        return kUsageError;
    }
    try {
        ServeUntilSignalled(*arguments);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "duskfall-server: " << error.what() << '\n';
        return 1;
    }
}
