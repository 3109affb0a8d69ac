// framework/image_prefetch.cpp: pictures decoded ahead. vx_graphics_PrefetchImages hands a list of files to
// worker threads, which open, decode and premultiply them in the list's order (the host's DecodeImageAt,
// which touches no host state); the main thread asks whether a file is ready (vx_graphics_ImageReady) and,
// loading it, takes the decoded block and makes its texture. Workers never touch GL, the collector or a
// String of the main thread.
#include "framework/image_prefetch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/data.h"
#include "framework/graphics.h"
#include "host/platform.h"
#include "host/vx_game.h"
#include "runtime/gc.h"

namespace {

// A machine's other cores decode; one core is left to the main thread, which keeps drawing meanwhile.
constexpr unsigned kMostWorkers = 3;

// One file decoded ahead. Invariant: the worker that picked it owns `data`, `bytes` and the sizes until it
// sets `done` (release); from then on they are the main thread's.
struct ImageJob {
    String path;          // after the data-path rule; main thread only; empty once taken
    std::u16string file;  // the file-system path, read by the worker
    std::atomic<bool> done{false};
    std::atomic<bool> taken{false};  // set once its surface is made and its block freed or kept
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    int width = 0, height = 0, depth = 0;
};

// The files of one call and the workers decoding them. A cancelled batch's workers stop after the file
// they are on.
struct ImageBatch {
    std::vector<std::unique_ptr<ImageJob>> jobs;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};
    std::atomic<int> decoding{0};  // workers still taking files
    std::atomic<int> running{0};   // workers not yet returned
    std::vector<std::thread> workers;
};

// The latest call's batch last; earlier ones are cancelled and wait to be freed. Main thread only.
std::vector<std::unique_ptr<ImageBatch>> batches;

// Every file taken, or the batch cancelled: nothing in it is wanted any more.
bool Finished(const ImageBatch& batch) {
    if (batch.cancelled.load(std::memory_order_relaxed)) return true;
    return std::all_of(batch.jobs.begin(), batch.jobs.end(),
                       [](const std::unique_ptr<ImageJob>& job) { return job->taken.load(); });
}

void DecodeImages(VxGame* host, ImageBatch* batch) {
    while (!batch->cancelled.load(std::memory_order_relaxed)) {
        const std::size_t at = batch->next.fetch_add(1);
        if (at >= batch->jobs.size()) break;
        ImageJob& job = *batch->jobs[at];
        {
            const String file(job.file.data(), static_cast<int>(job.file.size()));
            job.data = host->DecodeImageAt(file, &job.bytes, &job.width, &job.height, &job.depth);
        }
        gxtkPremultiply(job.data, job.width, job.height, job.depth);
        job.done.store(true, std::memory_order_release);
    }
    // The blocks decoded here are freed into the workers' heap, which is never trimmed by itself. The last
    // worker waits until the main thread has taken them all, then gives that heap's free memory back: here,
    // not on the main thread, since a trim walks every heap and would take a frame's time and more.
    if (batch->decoding.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        constexpr auto kPoll = std::chrono::milliseconds(5);
        while (!Finished(*batch)) std::this_thread::sleep_for(kPoll);
        platform::ReleaseFreeMemory();
    }
    batch->running.fetch_sub(1, std::memory_order_release);
}

void FreeBatch(ImageBatch& batch) {
    batch.cancelled = true;
    for (std::thread& worker : batch.workers) worker.join();
    for (auto& job : batch.jobs) {
        if (job->done.load(std::memory_order_acquire)) std::free(job->data);
    }
}

// Frees finished batches whose workers have all returned, so nobody waits here for a decode to end.
void FreeFinishedBatches() {
    for (std::size_t i = 0; i < batches.size();) {
        ImageBatch& batch = *batches[i];
        if (Finished(batch) && batch.running.load(std::memory_order_acquire) == 0) {
            FreeBatch(batch);
            batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

ImageJob* JobFor(const String& path) {
    if (batches.empty() || batches.back()->cancelled) return nullptr;
    for (auto& job : batches.back()->jobs) {
        if (job->path.Length() != 0 && job->path == path) return job.get();
    }
    return nullptr;
}

// The program may end through exit() with workers still decoding; the handler, registered before the first
// worker starts, waits for them and frees their blocks before the statics go.
bool ExitWaitsForWorkers() {
    static const bool registered = std::atexit(DropImagePrefetches) == 0;
    return registered;
}

unsigned WorkerCount(std::size_t files) {
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned others = cores > 1 ? cores - 1 : 1;
    return static_cast<unsigned>(std::min<std::size_t>({others, kMostWorkers, files}));
}

}  // namespace

void DropImagePrefetches() {
    for (auto& batch : batches) FreeBatch(*batch);
    batches.clear();
}

gxtkSurface* TakePrefetchedSurface(const String& path, bool* found) {
    ImageJob* job = JobFor(path);
    *found = job != nullptr;
    if (!job) return nullptr;
    // Asked for before it is ready: the list's earlier files and this one decode first.
    while (!job->done.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    job->path = String();
    unsigned char* data = job->data;
    job->data = nullptr;
    gxtkSurface* surface = nullptr;
    if (data) {
        gc_ext_malloced(job->width * job->height * job->depth);
        surface = vx_graphics_device->SurfaceFromDecoded(data, std::move(job->bytes), job->width, job->height,
                                                         job->depth);
    }
    job->taken.store(true);
    FreeFinishedBatches();
    return surface;
}

void vx_graphics_PrefetchImages(Array<String> paths) {
    VxGame* host = VxGame::_game;
    for (auto& batch : batches) batch->cancelled = true;
    FreeFinishedBatches();
    if (!host || paths.Length() == 0 || !ExitWaitsForWorkers()) return;
    auto batch = std::make_unique<ImageBatch>();
    for (int i = 0; i < paths.Length(); ++i) {
        auto job = std::make_unique<ImageJob>();
        job->path = vx_data_FixDataPath(paths[i]);
        // Mapped here: the host's mapping may touch host state, which belongs to this thread.
        const String file = host->PathToFilePath(job->path);
        job->file.assign(file.Data(), static_cast<std::size_t>(file.Length()));
        batch->jobs.push_back(std::move(job));
    }
    const unsigned workers = WorkerCount(batch->jobs.size());
    try {
        for (unsigned i = 0; i < workers; ++i) {
            batch->decoding.fetch_add(1);
            batch->running.fetch_add(1);
            batch->workers.emplace_back(DecodeImages, host, batch.get());
        }
    } catch (const std::system_error&) {
        batch->decoding.fetch_sub(1);  // the worker that did not start
        batch->running.fetch_sub(1);
        // With no worker at all the files load as without a prefetch.
        if (batch->workers.empty()) return;
    }
    batches.push_back(std::move(batch));
}

bool vx_graphics_ImageReady(String path) {
    const ImageJob* job = JobFor(vx_data_FixDataPath(path));
    return !job || job->done.load(std::memory_order_acquire);
}

void vx_graphics_WaitForImages() {
    if (batches.empty() || batches.back()->cancelled) return;
    for (auto& job : batches.back()->jobs) {
        while (job->path.Length() != 0 && !job->done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
