/*
 * Paints the battle's parts of each frame. The build buttons go onto the panel surface; the HUD,
 * message lines, chat line and radar box go onto the back buffer; the world layer is delegated to
 * WorldView. Every value about the battle, the local player and the input is read through the
 * FrameLinks pointers, which start at the Null objects, so a frame draws with whatever parts are
 * plugged in. Pictures are copied out of the display's library surfaces by CopyPicture.
 * ShellFrameSounds writes a file name into a sound table entry, then plays that entry.
 */
#include "game/shell/render/battle_frame.h"

namespace shell {

// view is built from links, so links must be declared, and therefore initialised, before view, as
// it is.
BattleFrame::BattleFrame(const UiContext& ui, world::World& world, const ScreenLayout& layout,
                         const ScrollState& scroll, const MessageLines& lines, FrameLinks frameLinks)
    : links(frameLinks),
      view(*ui.drawing, world, scroll, layout, ui.input(), links),
      ui_(ui),
      world_(world),
      layout_(layout),
      lines_(lines) {}

bool BattleFrame::CopyPicture(surface::Surface& target, int pic, int x, int y, surface::BlitMode mode) {
    const PicDef* p = PictureOrNull(*ui_.graphics, pic);
    // An unknown picture or a library index outside 1..kMaxLibraries gives false and draws
    // nothing. Callers ignore the result, so that spot keeps whatever the target already held.
    if (!p || p->LibraryIndex < 1 || p->LibraryIndex > kMaxLibraries)
        return false;
    // The source rectangle starts at the picture's X, Y in its library surface and spans its Width
    // and Height.
    target.BltFast(x, y, ui_.display->LibrarySurfaces[static_cast<size_t>(p->LibraryIndex)],
                   surface::Rect{p->X, p->Y, p->X + p->Width, p->Y + p->Height}, mode);
    return true;
}

void BattleFrame::DrawBuildButtons() {
    LocalPlayerPanel& player = *links.player;
    // With no options nothing is drawn, so the panel keeps its previous pixels.
    if (player.OptionCount() <= 0)
        return;
    surface::Surface& panel = ui_.display->PanelSurface;
    // Three buttons; slot s shows option FirstShownOption + s - 1. For example, with
    // FirstShownOption 4 the slots show options 4, 5 and 6.
    for (int s = 1; s <= 3; ++s) {
        const int k = player.FirstShownOption() + s - 1;
        const LayoutRect& slot = layout_.BuildSlotRects[static_cast<size_t>(s)];
        // Slot rects are in screen coordinates; subtracting the panel's top-left gives the
        // position on the panel surface.
        const int x = slot.Left - layout_.PanelRect.Left, y = slot.Top - layout_.PanelRect.Top;
        const BuildOptionView option = player.Option(k);
        if (!option.InUse)
            continue;
        const int type = option.ObjectType;
        // A type outside 1..kMaxObjectDefs gets picture 0 instead of indexing ObjectDefs.
        const int picture =
            type >= 1 && type <= world::kMaxObjectDefs
                ? world_.ObjectDefs[static_cast<size_t>(type)].Attr(world::attribute::kBuildPicture)
                : 0;
        CopyPicture(panel, picture, x, y, surface::BlitMode::Opaque);
        bool available = option.Available;
        // Each ready queue entry of the button's type draws the ready mark over the picture and
        // tells the player the option is available, which also suppresses the disabled mark. The
        // loop does not stop at the first match, so two ready entries of one type repeat both
        // steps.
        for (int j = 1; j <= player.QueueCount(); ++j) {
            const BuildQueueView entry = player.QueueEntry(j);
            if (entry.ObjectType != type || !entry.Ready)
                continue;
            CopyPicture(panel, ui_.Pic(kPicBuildReady), x, y, surface::BlitMode::ColorKeyed);
            player.SetOptionAvailable(k);
            available = true;
        }
        if (!available)
            CopyPicture(panel, ui_.Pic(kPicBuildDisabled), x, y, surface::BlitMode::ColorKeyed);
    }
}

HudValues BattleFrame::CurrentHudValues() const {
    HudValues v;
    v.Money = links.player->Money();
    v.GameLevel = links.battle->GameLevel();
    v.MissionStep = links.battle->MissionStep();
    v.LastWave = links.battle->LastWave();
    v.SelectedWordPrompt = view.SelectedWordPrompt;
    v.TypedWord = ui_.input().TypedWord;
    v.WordsAnswered = links.battle->WordsAnswered();
    v.WordCount = links.battle->WordCount();
    return v;
}

void BattleFrame::DrawHud() {
    // Outlined, so that the texts read on any ground.
    for (const HudText& t : FitHudTexts(HudTexts(CurrentHudValues()), ui_.display->ScreenWidth))
        ui_.drawing->WriteOutlinedText(t.Text, t.X, t.Y);
}

void BattleFrame::DrawRadarBox() {
    if (layout_.RadarBox.Visible)
        CopyPicture(ui_.display->BackBuffer, ui_.Pic(kPicRadarBackground), layout_.RadarBox.Left,
                    layout_.RadarBox.Top, surface::BlitMode::Opaque);
}

void BattleFrame::DrawOverlays() {
    DrawHud();
    const PointerSource& pointer = *links.pointer;
    // Drawn after the HUD, the message lines and chat line lie over it where the two overlap.
    for (const HudText& t : MessageTexts(lines_, pointer.ChatMode(), pointer.ChatText()))
        ui_.drawing->WriteOutlinedText(t.Text, t.X, t.Y);
    DrawRadarBox();
}

void ShellFrameSounds::PlayFile(int soundSlot, const std::string& path) {
    // Slots outside 1..kMaxSoundDefs are ignored: no file name is stored and nothing plays.
    if (soundSlot < 1 || soundSlot > kMaxSoundDefs)
        return;
    sound_.SoundDefs[static_cast<size_t>(soundSlot)].FileName = path;
    PlaySound(sound_, soundOn_, soundSlot);
}

}  // namespace shell
