#pragma once
// What the battle's full-screen interface (menus, dialogs, cards) works with: the display and
// its drawing, the graphics tables, the game window's input, the event pump, the interface
// pictures, the version text and the sound controls. Non-owning; the battle program owns them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/display_setup/display_state.h"
#include "game/shell/drawing/drawing.h"
#include "game/shell/graphics/graphics_tables.h"
#include "game/shell/input/event_pump.h"
#include "game/shell/input/view_form_model.h"

namespace shell {

// The interface pictures, looked up by name at start-up: indices into PicDefs, except entry 5
// (an index into GraphicsLibraries). Entry 0 is not used.
enum PicId : int {
    kPicControlPanelBackground = 1,
    kPicRadarBackground = 2,
    kPicProgramBackground = 3,
    kPicMessageWindow = 4,
    kPicFontLibrary = 5,
    kPicMenuLogo = 6,
    kPicInterfaceBackground = 7,
    kPicRadarButton = 8,
    kPicBuildDisabled = 9,
    kPicBuildReady = 10,
    kPicButtonLarge = 11,
};
using PicIdTable = std::array<int16_t, 12>;

// The sound operations the interface starts and stops.
class SoundControl {
public:
    virtual ~SoundControl() = default;
    virtual std::optional<int> FindSoundByName(std::string_view name) = 0;
    virtual void PlayMusicSound(int index, int volume) = 0;
    virtual void StopAllSounds() = 0;
    // A new turn of the game loop: the entities' event sounds may play once more.
    virtual void StartTurn() = 0;
};

class SilentSound final : public SoundControl {
public:
    std::optional<int> FindSoundByName(std::string_view) override { return std::nullopt; }
    void PlayMusicSound(int, int) override {}
    void StopAllSounds() override {}
    void StartTurn() override {}
};

struct UiContext {
    DisplayState* display = nullptr;
    const GraphicsTables* graphics = nullptr;
    Drawing* drawing = nullptr;
    ViewFormModel* view = nullptr;
    EventPump* pump = nullptr;
    SoundControl* sound = nullptr;
    const PicIdTable* picIds = nullptr;
    const std::string* gameVersion = nullptr;

    InputState& input() const { return view->input(); }
    void DoEvents() const { pump->DoEvents(); }
    int Pic(int entry) const { return (*picIds)[static_cast<size_t>(entry)]; }
};

// The picture's record when pic names a picture in use; null otherwise.
const PicDef* PictureOrNull(const GraphicsTables& graphics, int pic);

// Tiles a picture over the back buffer from the top-left corner of its library; a strip
// narrower than a tile at the right or bottom stays as it was.
void TilePicOverScreen(const UiContext& ui, int pic);
// The program background tiled over the screen; a black screen when that picture is missing.
void DrawProgramBackground(const UiContext& ui);

}  // namespace shell
