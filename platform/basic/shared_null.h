#pragma once
// The one way to get a do-nothing object: the shared instance of a Null class (the one beside each
// interface whose methods do nothing), for a link that points at it until its owner plugs in a
// part. A Null class keeps no state, so every user may share its one instance.
namespace basic {

template <typename Null>
Null* SharedNull() {
    static_assert(sizeof(Null) == sizeof(void*), "a shared do-nothing object keeps no state");
    static Null instance;
    return &instance;
}

}  // namespace basic
