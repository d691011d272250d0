#include "processes/grower_choice.h"

void NoteSession(std::vector<GrowerCandidate>& candidates,
                 uint32_t processId,
                 uint64_t creationTime,
                 uint32_t sessionId) {
    for (GrowerCandidate& c : candidates) {
        if (c.ProcessId == processId && c.CreationTime == creationTime)
            c.SessionId = sessionId;
    }
}

std::optional<size_t> ChooseGrower(const std::vector<GrowerCandidate>& ranked,
                                   uint64_t moreThan,
                                   uint32_t session,
                                   const std::function<bool(const GrowerCandidate&)>& sameUser) {
    for (size_t i = 0; i < ranked.size(); ++i) {
        const GrowerCandidate& c = ranked[i];
        // Ranked most first: the rest grew less still.
        if (c.GrowthBytes <= 0 || static_cast<uint64_t>(c.GrowthBytes) <= moreThan)
            return std::nullopt;
        if (c.SessionId == session && sameUser(c))
            return i;
    }
    return std::nullopt;
}
