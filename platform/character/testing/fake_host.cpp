/*
 * Implements a test host and character that keep structured records. Each FakeCharacter request is
 * stored in Requests and, when a log is attached, also written as a text line; Of filters the
 * records by kind, in order. FakeHost logs Load and Unload, fails Load for files in broken, holds
 * one character at a time named after the file's last path component, and matches IDs without
 * case.
 */
#include "platform/character/testing/fake_host.h"

namespace agent {

std::vector<FakeCharacter::Request> FakeCharacter::Of(const std::string& kind) const {
    std::vector<Request> out;
    for (const Request& r : Requests) {
        if (r.Kind == kind)
            out.push_back(r);
    }
    return out;
}

void FakeCharacter::Record(Request request, std::string line) {
    Requests.push_back(std::move(request));
    // Without an attached log, only the structured record is kept.
    if (log_)
        log_->push_back(std::move(line));
}

bool FakeHost::Load(const std::string& id, const std::string& file, std::string* error) {
    log.push_back("Load " + id + " " + file);
    if (broken.count(file)) {
        if (error)
            *error = "broken";
        return false;
    }
    size_t slash = file.find_last_of('/');
    // Replaces any earlier character whatever its ID, with no Unload line logged.
    character_ = std::make_unique<FakeCharacter>(file.substr(slash == std::string::npos ? 0 : slash + 1), log,
                                                 animations);
    id_ = id;
    return true;
}

void FakeHost::Unload(const std::string& id) {
    log.push_back("Unload " + id);
    if (character_ && SameId(id, id_))
        character_.reset();
}

Character* FakeHost::Find(const std::string& id) {
    return character_ && SameId(id, id_) ? character_.get() : nullptr;
}

// Clicks report shift 0 and the last loaded ID, even after that character is unloaded.
void FakeHost::Click(int button, int x, int y) {
    if (listener_)
        listener_->Click(id_, button, 0, x, y);
}

void FakeHost::Command(const std::string& name) {
    if (listener_)
        listener_->Command(name);
}

}  // namespace agent
