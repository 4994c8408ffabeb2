#pragma once

// The fault sweep: the disk calls of one good run are recorded, then the run is repeated once per
// call and error with that call failing, and the caller checks what it left.

#include "Platform/FaultInjection.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace FaultSweep {

using Call = Zovo::FaultInjection::Call;
using Record = Zovo::FaultInjection::Record;

inline const char* errorName(int error)
{
    switch (error) {
    case ENOSPC: return "ENOSPC";
    case EIO: return "EIO";
    case EPERM: return "EPERM";
    default: return "another errno";
    }
}

// The errors each call fails with in turn: a full disk, then an I/O error.
inline std::vector<int> fullDiskThenIo(Call)
{
    return {ENOSPC, EIO};
}

// The disk calls `run` makes, up to its return.
inline std::vector<Record> record(const std::function<void()>& run)
{
    Zovo::FaultInjection::startRecording();
    run();
    std::vector<Record> calls = Zovo::FaultInjection::records();
    Zovo::FaultInjection::reset();
    return calls;
}

// One run of the sweep: the recorded call that is to fail, and how.
struct Fault {
    std::size_t index; // among the recorded calls, from 0
    Call call;
    QByteArray path;
    int error;

    // Runs `run` with this call failing, then disarms every fault; gives back what run returned.
    template<class Run>
    decltype(auto) inject(Run&& run) const
    {
        injected = true;
        struct Disarm {
            ~Disarm() { Zovo::FaultInjection::reset(); }
        } disarm;
        Zovo::FaultInjection::failCall(Call::Any, int(index) + 1, error);
        return std::forward<Run>(run)();
    }

    mutable bool injected = false;
};

// For each recorded call and each of its errors, `body` prepares a run, calls fault.inject with
// it and checks the outcome, under a trace that names the call and the error. Stops at the first
// fatal failure, as an ASSERT in a plain loop would.
inline void sweep(const std::vector<Record>& calls, const std::function<void(const Fault&)>& body,
                  const std::function<std::vector<int>(Call)>& errorsFor = fullDiskThenIo)
{
    for (std::size_t i = 0; i < calls.size(); ++i) {
        for (const int error : errorsFor(calls[i].call)) {
            SCOPED_TRACE(testing::Message() << "call " << i << ": " << Zovo::FaultInjection::name(calls[i].call)
                                            << (calls[i].path.isEmpty() ? "" : " ") << calls[i].path.constData()
                                            << ", " << errorName(error));
            const Fault fault{i, calls[i].call, calls[i].path, error};
            body(fault);
            if (testing::Test::HasFatalFailure())
                return;
            if (!fault.injected)
                ADD_FAILURE() << "the run went without the fault";
        }
    }
}

} // namespace FaultSweep
