#pragma once
// Runs the built orvane-algebra program (ORVANE_ALGEBRA_PATH) on piped input, for the tests that
// check it as a user's process would run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace probe {

struct ProbeRun {
    int exit_status = -1;  // -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the probe with the given arguments, `input` as its standard input.
inline ProbeRun run_probe(const std::vector<std::string>& args, const std::string& input) {
    // Names of this process's own, since test programs may run side by side.
    static int runs = 0;
    const std::string stem = testing::TempDir() + "orvane_algebra_" + std::to_string(getpid()) +
                             "_" + std::to_string(++runs);
    const std::string in_path = stem + "_in.txt";
    const std::string out_path = stem + "_out.txt";
    const std::string err_path = stem + "_err.txt";
    std::ofstream(in_path, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argv_text{ORVANE_ALGEBRA_PATH};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    ProbeRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    // A hang is a fault too: past the deadline the probe is stopped and the run fails.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the probe did not finish within 60 s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    for (const std::string& path : {in_path, out_path, err_path})
        std::remove(path.c_str());
    return run;
}

}  // namespace probe
