/*
 * Implements the recording host. Load and Unload log each call, and Load fails for any file listed
 * in broken. One slot holds the last loaded character, named after the file's last path component
 * and writing to the host's log; Find and Unload match the ID without case.
 */
#include "platform/character/fake_host.h"

namespace agent {

bool FakeHost::Load(const std::string& id, const std::string& file, std::string* error) {
    log.push_back("Load " + id + " " + file);
    if (broken.count(file)) {
        if (error)
            *error = "broken";
        return false;
    }
    size_t slash = file.find_last_of('/');
    // A successful Load replaces the single character, whatever its ID.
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

void FakeHost::Click(int button, int x, int y) {
    if (listener_)
        listener_->Click(id_, button, 0, x, y);
}

void FakeHost::Command(const std::string& name) {
    if (listener_)
        listener_->Command(name);
}

}  // namespace agent
