#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads kept waiting between tasks, so that one computer's move can
// spread its work over the processor's cores without starting a thread each
// time. The threads start with the first task and stop with the object; the
// program's engines share one set (Shared), so that a new engine, as after a
// change of board size, starts none.
//
// A task may find fewer threads than asked for: a thread that the system
// refuses to start is left out, and a task handed in while another runs gets
// the calling thread alone. Callers allow for this by sharing their work out
// as it goes, never by fixed parts.
class HelperThreads {
public:
    // At most `count` helpers besides the calling thread; 0 for none.
    explicit HelperThreads(int count) : wanted(count) {}
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Calls task(0) on the calling thread and task(i) on helper i, for each
    // helper that runs, and returns once every call has returned. The task
    // must not throw.
    void Run(const std::function<void(int)>& task);
    // The helpers that a task runs on; starts them if none has been tried.
    int Started();

    // One helper for each further core, up to eight threads in all.
    static int ForThisMachine();
    // The program's set, of ForThisMachine helpers.
    static HelperThreads& Shared();

private:
    void Loop(int index);

    int wanted;
    std::once_flag starting;
    std::vector<std::thread> threads;
    std::mutex running_task;  // held by the thread that handed the task in
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const std::function<void(int)>* task = nullptr;
    std::uint64_t round = 0;  // counts the tasks handed out
    int running = 0;          // helpers still busy with this round's task
    bool stopping = false;
};
