/*
 * Runs each job on its own thread and keeps the threads in a shared list. Every new Run also
 * clears out those that have finished, so the list does not grow without end.
 */
#include "platform/device/WorkerJobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

namespace {

struct Job {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
};

struct Jobs {
    std::mutex lock;
    std::vector<Job> running;

    void JoinFinished() {
        // Erasing a job joins its thread. The flag is set after the job's work, so this join is
        // short and does not hold up the caller.
        std::erase_if(running, [](const Job& job) { return job.done->load(); });
    }
};

Jobs& TheJobs() {
    static Jobs jobs;
    return jobs;
}

}  // namespace

void WorkerJobs::Run(std::function<void()> job) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([job = std::move(job), done] {
        job();
        done->store(true);
    });
    Jobs& jobs = TheJobs();
    std::lock_guard guard(jobs.lock);
    jobs.JoinFinished();
    jobs.running.push_back({std::move(done), std::move(thread)});
}

void WorkerJobs::WaitAll() {
    std::vector<Job> running;
    {
        Jobs& jobs = TheJobs();
        std::lock_guard guard(jobs.lock);
        // Taken out under the lock but joined outside it, so a job that calls Run meanwhile does
        // not deadlock.
        running = std::move(jobs.running);
        jobs.running.clear();
    }
    running.clear();  // jthread joins
}

}  // namespace Platform
