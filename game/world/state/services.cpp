/*
 * Gives the do-nothing asset look-up its answers, and a WorldServices constructor that starts four
 * services at shared file-local do-nothing objects and random draws at the program-wide sequence.
 */
#include "game/world/state/services.h"

#include "game/world/state/object_tables.h"
#include "platform/basic/vb.h"

namespace world {

int NullAssets::FindSprite(std::string_view) const {
    return kNoSprite;
}
int NullAssets::FindPicture(std::string_view) const {
    return kNoPicture;
}

namespace {
NullAssets gNullAssets;
NullMessages gNullMessages;
NullEntities gNullEntities;
NullView gNullView;
}  // namespace

WorldServices::WorldServices()
    : assets(&gNullAssets),
      messages(&gNullMessages),
      entities(&gNullEntities),
      view(&gNullView),
      random(&vb::GlobalRandom()) {}

}  // namespace world
