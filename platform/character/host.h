#pragma once
// The character host: loads character files under an ID (IDs compare without case), hands out the
// loaded character and reports the learner's clicks and commands on it.
#include <string>

#include "platform/character/character.h"

namespace agent {

class HostListener {
public:
    virtual ~HostListener() = default;
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y: screen pixels.
    virtual void Click(const std::string& id, int button, int shift, int x, int y) = 0;
    // A command chosen for the character (its name, as registered).
    virtual void Command(const std::string& name) = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // Loads the file under the ID, replacing a character loaded under the same ID. On failure
    // returns false and a reason fit for a message box in *error.
    virtual bool Load(const std::string& id, const std::string& file, std::string* error) = 0;
    // Unloads the character (nothing happens when none is loaded under the ID).
    virtual void Unload(const std::string& id) = 0;
    // The character loaded under the ID, nullptr when there is none.
    virtual Character* Find(const std::string& id) = 0;
    void SetListener(HostListener* listener) { listener_ = listener; }

protected:
    HostListener* listener_ = nullptr;
};

// Compares two character IDs the way the host does (ASCII letters without case).
inline bool SameId(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace agent
