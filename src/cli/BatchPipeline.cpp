// The batch's run over its input: lines split as they come, answered in
// order (a file or a device by two threads, a pipe or a terminal line by
// line).
#include "Batch.h"

#include "core/FileIo.h"

#include <QFileDevice>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace prolis::cli {

bool isInteractive(const QIODevice& device) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    const int fd = file ? file->handle() : -1;
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(fd);
}

namespace {

// The answers of a file or a block device in order, computed by two threads:
// this one reads and prepares the lines of one block while the worker
// completes the block before it, and then helps it finish. Answers go out
// in large pieces.
class Pipeline {
public:
    static constexpr int BlockLines = 256;

    Pipeline(BatchRunner& runner, QIODevice& out) : m_runner(runner), m_out(out) {
        for (auto& b : m_blocks)
            b.jobs.resize(BlockLines);
        m_answers.reserve(128 * 1024);
        m_worker = std::thread([this] { work(); });
    }
    ~Pipeline() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    bool line(std::string_view text) {
        Block& b = m_blocks[m_filling];
        m_runner.prepare(text, b.jobs[static_cast<size_t>(b.count.load())]);
        ++b.count;
        return b.count < BlockLines || dispatch();
    }
    bool tooLong() {
        Block& b = m_blocks[m_filling];
        BatchRunner::Job& job = b.jobs[static_cast<size_t>(b.count.load())];
        ++b.count;
        job = BatchRunner::Job{};
        job.refused = true;
        job.code = ExitUsage;
        job.message = MsgLineTooLong;
        return b.count < BlockLines || dispatch();
    }
    // The last block, and everything written.
    bool finish() {
        if (m_blocks[m_filling].count > 0 && !dispatch()) return false;
        if (!drain()) return false;
        return flush(true);
    }

private:
    struct Block {
        std::vector<BatchRunner::Job> jobs;
        // Atomic: a worker that has just finished this block may still look
        // at it once while it is filled again.
        std::atomic<int> count{0}, next{0}, done{0};
    };

    // The full block goes to the worker once the one before it is answered.
    bool dispatch() {
        if (!drain()) return false;
        Block& b = m_blocks[m_filling];
        b.done = 0;
        b.next = 0;
        {
            std::lock_guard lock(m_mutex);
            m_inFlight = &b;
            ++m_posted;
        }
        m_wake.notify_all();
        m_filling = 1 - m_filling;
        m_blocks[m_filling].count = 0;
        return true;
    }

    // Helps complete the block in flight, waits for it, writes its answers.
    bool drain() {
        Block* b = m_inFlight;
        if (!b) return true;
        completeSome(*b);
        {
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock, [&] { return b->done.load() == b->count; });
            m_inFlight = nullptr;
        }
        for (int i = 0; i < b->count; ++i) {
            BatchRunner::Job& job = b->jobs[static_cast<size_t>(i)];
            m_runner.keep(job);
            m_answers += job.answer;
            if (!flush(false)) return false;
        }
        return true;
    }

    void completeSome(Block& b) {
        for (;;) {
            const int i = b.next.fetch_add(1);
            if (i >= b.count.load()) return;
            m_runner.complete(b.jobs[static_cast<size_t>(i)]);
            if (b.done.fetch_add(1) + 1 == b.count) {
                std::lock_guard lock(m_mutex);
                m_finished.notify_all();
            }
        }
    }

    void work() {
        quint64 seen = 0;
        for (;;) {
            Block* b = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_posted != seen; });
                if (m_stop) return;
                seen = m_posted;
                b = m_inFlight;
            }
            if (b) completeSome(*b);
        }
    }

    bool flush(bool always) {
        if (m_answers.isEmpty() || (!always && m_answers.size() < 64 * 1024)) return true;
        if (!writeAll(m_out, m_answers)) return false;
        m_answers.resize(0);
        return true;
    }

    BatchRunner& m_runner;
    QIODevice& m_out;
    std::array<Block, 2> m_blocks;
    int m_filling = 0;
    Block* m_inFlight = nullptr; // guarded by m_mutex for the worker
    quint64 m_posted = 0;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    QByteArray m_answers;
    std::thread m_worker;
};

// Reads the input and hands each line (or a line too long to keep) on, as
// it is complete; false from a handler ends the reading.
template <class OnLine, class OnTooLong>
BatchEnd splitLines(const ReadSome& read, OnLine&& onLine, OnTooLong&& onTooLong) {
    constexpr qsizetype Block = 64 * 1024;
    QByteArray input;
    qsizetype scanned = 0; // bytes of `input` known to hold no line break
    bool skipping = false; // inside a line too long to keep
    const auto lineDone = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line.size() > static_cast<size_t>(MaxBatchLine) ? onTooLong() : onLine(line);
    };
    for (bool end = false; !end;) {
        const qsizetype size = input.size();
        input.resize(size + Block);
        const qint64 got = read(input.data() + size, Block);
        if (got < 0) return BatchEnd::InputFailed;
        input.resize(size + got);
        end = got == 0;
        qsizetype from = 0;
        for (;;) {
            const char* nl = static_cast<const char*>(
                std::memchr(input.constData() + scanned, '\n', static_cast<size_t>(input.size() - scanned)));
            if (!nl) break;
            const qsizetype at = nl - input.constData();
            if (skipping) {
                skipping = false;
            } else if (!lineDone(
                           std::string_view(input.constData() + from, static_cast<size_t>(at - from)))) {
                return BatchEnd::OutputFailed;
            }
            from = scanned = at + 1;
        }
        input.remove(0, from);
        scanned = input.size();
        // A line is too long by its bytes, however the reads fell: one of
        // MaxBatchLine bytes may still end in CR LF.
        const bool tooLong =
            input.size() > MaxBatchLine + 1 || (input.size() == MaxBatchLine + 1 && input.back() != '\r');
        if (!skipping && tooLong) {
            if (!onTooLong()) return BatchEnd::OutputFailed;
            skipping = true;
        }
        if (skipping) input.clear(), scanned = 0;
        if (end && !input.isEmpty() && !skipping &&
            !lineDone(std::string_view(input.constData(), static_cast<size_t>(input.size()))))
            return BatchEnd::OutputFailed;
    }
    return BatchEnd::Done;
}

} // namespace

BatchEnd runBatch(const ReadSome& read, QIODevice& out, bool lineByLine, BatchRunner& runner) {
    if (!lineByLine) {
        // A file or a device: the answers in order, two threads at work.
        Pipeline pipeline(runner, out);
        const BatchEnd end = splitLines(
            read, [&](std::string_view line) { return pipeline.line(line); },
            [&] { return pipeline.tooLong(); });
        if (end == BatchEnd::OutputFailed) return end;
        if (!pipeline.finish()) return BatchEnd::OutputFailed;
        return end;
    }
    // A pipe or a terminal waits for each answer before it sends more.
    QByteArray answers;
    const BatchEnd end = splitLines(
        read,
        [&](std::string_view line) {
            answers.resize(0);
            runner.answer(line, answers);
            return writeAll(out, answers);
        },
        [&] {
            answers.resize(0);
            BatchRunner::answerTooLong(answers);
            return writeAll(out, answers);
        });
    return end;
}

} // namespace prolis::cli
