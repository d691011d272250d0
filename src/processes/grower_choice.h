#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A process that grew, as the high-memory warning weighs it for naming.
struct GrowerCandidate {
    uint32_t ProcessId = 0;
    uint64_t CreationTime = 0;  // tells this process from a later one with the same id
    int64_t GrowthBytes = 0;
    std::optional<uint32_t> SessionId;  // from the system's process list; none when the list no longer has it
};

// Puts the session of a listed process on the candidate it is (the same id and creation time).
void NoteSession(std::vector<GrowerCandidate>& candidates,
                 uint32_t processId,
                 uint64_t creationTime,
                 uint32_t sessionId);

// The process the warning names, from candidates ranked by growth (most first): the first that grew more than
// `moreThan` bytes, runs in `session` (this program's) and that `sameUser` finds to run as this program's user.
// A program of another session or user is never named, nor one whose session is unknown or whose user cannot be
// read; `sameUser` is asked only about those that pass the rest, in order, until one is ours. None when no
// candidate is.
std::optional<size_t> ChooseGrower(const std::vector<GrowerCandidate>& ranked,
                                   uint64_t moreThan,
                                   uint32_t session,
                                   const std::function<bool(const GrowerCandidate&)>& sameUser);
