#pragma once
// Where the trainer's windows find the animated character: the loaded one, or nullptr while none
// is loaded. The character code provides it; tests hand in a fixed one.
namespace agent {
class Character;
}

namespace trainer {

class CharacterSource {
public:
    virtual ~CharacterSource() = default;
    virtual agent::Character* CurrentCharacter() const = 0;
};

}  // namespace trainer
