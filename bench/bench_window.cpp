// The CPU the game's window uses while it shows a still start screen: the paperfall binary
// beside this one is started in a window on a fresh store, given --warmup seconds to start,
// and its processor time (user + system, read from /proc) is taken over the next --seconds.
// Run it on a display; a virtual one whose swaps do not wait for a refresh shows whether the
// window paces itself:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_window
// Prints window_idle_cpu_cores (processor seconds per wall second).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process's user + system time in seconds, from /proc/<pid>/stat (fields 14 and 15).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    double warmup = 3.0, seconds = 5.0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--warmup")) warmup = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[++i]);
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_window: no display; run it under xvfb-run (see its header)\n");
        return 2;
    }
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string game = (self.parent_path() / "paperfall").string();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bench_window." + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string store = (folder / "settings.store").string();

    const pid_t pid = fork();
    if (pid == 0) {
        execl(game.c_str(), game.c_str(), "--settings", store.c_str(), static_cast<char*>(nullptr));
        std::perror("bench_window: cannot start the game");
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
    const double cpuBefore = CpuSeconds(pid);
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpuAfter = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
    if (cpuBefore < 0.0 || cpuAfter < 0.0) {
        std::fprintf(stderr, "bench_window: the game ended before it was measured (exit %d)\n",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return 1;
    }
    std::printf("window_idle_seconds_measured: %.1f\n", wall);
    std::printf("window_idle_cpu_cores: %.2f\n", (cpuAfter - cpuBefore) / wall);
    return 0;
}
