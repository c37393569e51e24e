// Times the game's start-up beside the minimal Qt program with the same window
// (startup_reference), in the same run, on a virtual X server of its own: from
// the fork before exec to the first painted frame, that is the first time the
// window's pixels differ from the black screen behind it. Ten runs of each,
// taken in turn, so both share the machine's moods; then the resident memory
// after start, and the game's after each of five games played with the mouse.
//
// usage: startup_benchmark [runs]   (the programs' paths are built in)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "startup_benchmark: %s\n", what.c_str());
    std::exit(1);
}

// Xvfb on a display number it picks itself, with a black screen.
struct VirtualX {
    pid_t pid = -1;
    std::string display;

    VirtualX() {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) Fail("pipe");
        pid = fork();
        if (pid == 0) {
            close(numberPipe[0]);
            const std::string fd = std::to_string(numberPipe[1]);
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-br",
                   "-screen", "0", "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        std::string number;
        char c;
        while (read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(numberPipe[0]);
        if (number.empty()) Fail("Xvfb did not start (is it installed?)");
        display = ":" + number;
    }
    ~VirtualX() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

struct Run {
    double mappedMilliseconds;  // when the window was mapped, before its first frame
    double milliseconds;
    long residentKiB;
    std::vector<long> residentAfterGames;
};

class XScreenProbe {
public:
    explicit XScreenProbe(const std::string& display) : x(XOpenDisplay(display.c_str())) {
        if (x == nullptr) Fail("cannot open " + display);
        root = DefaultRootWindow(x);
        XSelectInput(x, root, SubstructureNotifyMask);
    }
    ~XScreenProbe() { XCloseDisplay(x); }

    // The first top-level window mapped from now on, within the deadline.
    std::optional<XWindowAttributes> WaitForMappedWindow(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type != MapNotify || event.xmap.override_redirect) continue;
                XWindowAttributes attributes;
                if (XGetWindowAttributes(x, event.xmap.window, &attributes) != 0 &&
                    attributes.width > 50) {
                    window = event.xmap.window;
                    return attributes;
                }
            }
            pollfd connection{ConnectionNumber(x), POLLIN, 0};
            poll(&connection, 1, 5);
        }
        return std::nullopt;
    }

    unsigned long Pixel(int left, int top) {
        XImage* image = XGetImage(x, root, left, top, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }

    void Drain() {
        XSync(x, False);
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
        }
    }

    Window window = 0;

private:
    Display* x;
    Window root;
};

pid_t Start(const std::string& program, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Plays one game on the 3 x 3 board by clicking its cells in turn through
// xdotool; the result message that ends it is closed with Enter, and Enter on
// the focused reset button starts the next game. Waits for the board to show
// the first cross, and then for it to be empty again.
void PlayOneGame(XScreenProbe& screen, const std::string& display,
                 const XWindowAttributes& window) {
    // The board's left border is 68 pixels right of the window's edge, below
    // the menu bar; its first black pixel down the first column is its top.
    constexpr int kLeft = 68;
    constexpr int kCell = 30;
    int top = 0;
    while (top < window.height && screen.Pixel(window.x + kLeft + kCell / 2, window.y + top) != 0)
        ++top;
    const auto centre = [&](int col, int row) {
        return std::pair{kLeft + 1 + col * (kCell + 1) + kCell / 2,
                         top + 1 + row * (kCell + 1) + kCell / 2};
    };
    const auto waitFor = [&](auto shown) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        const auto [x, y] = centre(0, 0);
        while (!shown(screen.Pixel(window.x + x, window.y + y))) {
            if (Clock::now() > deadline) Fail("the game did not answer the clicks");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    const std::string xdotool = "DISPLAY=" + display + " xdotool ";
    const std::string target = " --window " + std::to_string(screen.window) + ' ';
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const auto [x, y] = centre(col, row);
            const std::string command = xdotool + "mousemove" + target + std::to_string(x) + ' ' +
                                        std::to_string(y) + " click 1";
            if (std::system(command.c_str()) != 0) Fail("xdotool failed: " + command);
            if (row == 0 && col == 0)
                waitFor([](unsigned long pixel) { return pixel != 0xffffff; });
        }
    }
    if (std::system((xdotool + "key Return key Return").c_str()) != 0) Fail("xdotool failed");
    waitFor([](unsigned long pixel) { return pixel == 0xffffff; });
}

Run Measure(XScreenProbe& screen, const std::string& program, const std::string& display,
            int games) {
    screen.Drain();
    const Clock::time_point started = Clock::now();
    const pid_t pid = Start(program, display);
    const auto deadline = started + std::chrono::seconds(30);
    const auto window = screen.WaitForMappedWindow(deadline);
    if (!window) Fail(program + " showed no window");
    const double mapped = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    // A pixel near the bottom-left corner, inside the window: the window's
    // background in both programs, black until the first frame is drawn.
    const int left = window->x + 3;
    const int top = window->y + window->height - 4;
    while (screen.Pixel(left, top) == 0) {
        if (Clock::now() > deadline) Fail(program + " painted no frame");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Run run{mapped,
            std::chrono::duration<double, std::milli>(Clock::now() - started).count(),
            ResidentKiB(pid),
            {}};
    for (int game = 0; game < games; ++game) {
        PlayOneGame(screen, display, *window);
        run.residentAfterGames.push_back(ResidentKiB(pid));
    }
    Stop(pid);
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const VirtualX server;
    XScreenProbe screen(server.display);

    const std::string game = KORVEL_GAME_PROGRAM;
    const std::string reference = KORVEL_REFERENCE_PROGRAM;
    // One run of each first, not counted: it fills the file system's caches.
    Measure(screen, game, server.display, 0);
    Measure(screen, reference, server.display, 0);
    std::vector<double> gameTimes, referenceTimes, gameMemory, referenceMemory, gameMapped,
        referenceMapped;
    for (int i = 0; i < runs; ++i) {
        const Run ownRun = Measure(screen, game, server.display, 0);
        const Run referenceRun = Measure(screen, reference, server.display, 0);
        gameTimes.push_back(ownRun.milliseconds);
        gameMapped.push_back(ownRun.mappedMilliseconds);
        referenceMapped.push_back(referenceRun.mappedMilliseconds);
        gameMemory.push_back(ownRun.residentKiB / 1024.0);
        referenceTimes.push_back(referenceRun.milliseconds);
        referenceMemory.push_back(referenceRun.residentKiB / 1024.0);
    }
    const Run played = Measure(screen, game, server.display, 5);

    std::printf("\nstart-up to the first painted frame, %d runs each, Xvfb 1024 x 768\n", runs);
    std::printf("%-28s %10s %10s %12s\n", "program", "min ms", "median ms", "RSS MiB");
    const auto row = [](const char* name, const std::vector<double>& times,
                        const std::vector<double>& memory) {
        std::printf("%-28s %10.1f %10.1f %12.1f\n", name,
                    *std::min_element(times.begin(), times.end()), Median(times), Median(memory));
    };
    row("korvel-game", gameTimes, gameMemory);
    row("minimal Qt window", referenceTimes, referenceMemory);
    std::printf("%-28s %9.2fx %9.2fx %+11.1f\n", "game / minimal",
                *std::min_element(gameTimes.begin(), gameTimes.end()) /
                    *std::min_element(referenceTimes.begin(), referenceTimes.end()),
                Median(gameTimes) / Median(referenceTimes),
                Median(gameMemory) - Median(referenceMemory));
    std::printf("windows mapped after (median ms): korvel-game %.1f, minimal %.1f\n",
                Median(gameMapped), Median(referenceMapped));
    std::printf("korvel-game RSS MiB after start and after each of five games:");
    std::printf(" %.1f", played.residentKiB / 1024.0);
    for (const long kib : played.residentAfterGames)
        std::printf(" %.1f", kib / 1024.0);
    std::printf("\n");
    return 0;
}
