#pragma once
// A character source for tests: gives whatever character the test puts in it (none at first).
#include "trainer/core/character_source.h"

namespace trainer::testing {

class FixedCharacter : public CharacterSource {
public:
    agent::Character* CurrentCharacter() const override { return character; }
    agent::Character* character = nullptr;
};

}  // namespace trainer::testing
