#pragma once
// Where a save of the pair is, for the kill tests: the saving process writes each phase into a
// log it shares with the test as the phase begins, so that after a kill the log tells where
// the kill landed, and what each file must then hold.
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#endif

#include "storage/file_calls.h"
#include "saves_fixture.h"

namespace velbrano::fixture {

enum class Phase {
    HistoryBeforeTemporary, // the history's save begun, its temporary file not yet made
    HistoryWriting,         // the temporary file made, not yet flushed
    HistoryFlushed,         // flushed, not yet renamed over Partite.txt
    BetweenFiles,           // the history renamed, the model's save not yet begun
    ModelBeforeTemporary,
    ModelWriting,
    ModelFlushed,
    AfterBoth, // the model renamed too
};
inline constexpr int kPhases = 8;

inline const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::HistoryBeforeTemporary: return "history: before its temporary file";
    case Phase::HistoryWriting: return "history: writing its temporary file";
    case Phase::HistoryFlushed: return "history: between its fsync and its rename";
    case Phase::BetweenFiles: return "between the two files";
    case Phase::ModelBeforeTemporary: return "model: before its temporary file";
    case Phase::ModelWriting: return "model: writing its temporary file";
    case Phase::ModelFlushed: return "model: between its fsync and its rename";
    case Phase::AfterBoth: return "after both";
    }
    return "?";
}

// The log: 0 before the first save, then 1 + the pairs saved before the one under way times
// kPhases + its phase, in one word, so that a kill never leaves half of it written.
struct PhaseLog {
    std::atomic<unsigned> at{0};
    static constexpr unsigned Value(unsigned pair, Phase phase) { return 1 + pair * kPhases + static_cast<unsigned>(phase); }
    static unsigned Pair(unsigned value) { return (value - 1) / kPhases; }
    static Phase PhaseOf(unsigned value) { return static_cast<Phase>((value - 1) % kPhases); }
};
static_assert(std::atomic<unsigned>::is_always_lock_free, "a kill must not leave the log half written");

// The calls of a save, with each phase logged as it begins and a random pause of half `pause`
// to all of it after it, so that kills aimed at a phase land there, the short phases too. A kill
// changes the disk only through the calls that returned before it, so the pauses, which come
// between calls, make no state that could not happen without them.
class PhaseCalls : public FileCalls {
public:
    PhaseCalls(PhaseLog& log, std::chrono::microseconds pause, unsigned seed)
        : m_log(log), m_pause(pause.count() / 2, pause.count()), m_random(seed)
    {
    }

    void Enter(unsigned pair, Phase phase)
    {
        m_pair = pair;
        m_phase = phase;
        m_log.at.store(PhaseLog::Value(pair, phase));
        std::this_thread::sleep_for(std::chrono::microseconds(m_pause(m_random)));
    }

#ifdef _WIN32
    HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) override
    {
        const HANDLE handle = FileCalls::createFile(path, access, share, disposition);
        if (handle != INVALID_HANDLE_VALUE && disposition == CREATE_NEW)
            made(handle);
        return handle;
    }
    BOOL flushFileBuffers(HANDLE handle) override
    {
        const BOOL flushed = FileCalls::flushFileBuffers(handle);
        if (flushed && handle == m_temporary)
            Enter(m_pair, history() ? Phase::HistoryFlushed : Phase::ModelFlushed);
        return flushed;
    }
    BOOL closeHandle(HANDLE handle) override
    {
        if (handle == m_temporary)
            m_temporary = INVALID_HANDLE_VALUE;
        return FileCalls::closeHandle(handle);
    }
    BOOL moveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags) override
    {
        const BOOL moved = FileCalls::moveFileEx(from, to, flags);
        if (moved)
            renamed();
        return moved;
    }
#else
    int open(const char* path, int flags, mode_t mode) override
    {
        const int fd = FileCalls::open(path, flags, mode);
        if (fd >= 0 && (flags & O_CREAT))
            made(fd);
        return fd;
    }
    int fsync(int fd) override
    {
        const int result = FileCalls::fsync(fd);
        if (result == 0 && fd == m_temporary)
            Enter(m_pair, history() ? Phase::HistoryFlushed : Phase::ModelFlushed);
        return result;
    }
    int close(int fd) override
    {
        if (fd == m_temporary)
            m_temporary = kNone;
        return FileCalls::close(fd);
    }
    int rename(const char* from, const char* to) override
    {
        const int result = FileCalls::rename(from, to);
        if (result == 0)
            renamed();
        return result;
    }
#endif

private:
#ifdef _WIN32
    using Temporary = HANDLE;
    static inline const Temporary kNone = INVALID_HANDLE_VALUE;
#else
    using Temporary = int;
    static constexpr Temporary kNone = -1;
#endif
    bool history() const { return m_phase < Phase::BetweenFiles; }
    void made(Temporary temporary)
    {
        m_temporary = temporary;
        Enter(m_pair, history() ? Phase::HistoryWriting : Phase::ModelWriting);
    }
    void renamed() { Enter(m_pair, history() ? Phase::BetweenFiles : Phase::AfterBoth); }

    PhaseLog& m_log;
    std::uniform_int_distribution<long> m_pause;
    std::mt19937 m_random;
    unsigned m_pair = 0;
    Phase m_phase = Phase::HistoryBeforeTemporary;
    Temporary m_temporary = kNone;
};

// The saving process: saves the pair over and over, states[0], then states[1], then states[0]
// again..., through calls that log each phase. Returns only by an exception.
inline void SavePairsLogged(const std::string& base, const SavedState (&states)[2], PhaseLog& log,
                            std::chrono::microseconds pause, unsigned seed)
{
    PhaseCalls calls(log, pause, seed);
    SetFileCalls(&calls);
    for (unsigned pair = 0;; ++pair) {
        calls.Enter(pair, Phase::HistoryBeforeTemporary);
        SaveMatchHistory(base, states[pair % 2].history);
        calls.Enter(pair, Phase::ModelBeforeTemporary);
        SaveOpponentModel(base, states[pair % 2].model);
    }
}

} // namespace velbrano::fixture
