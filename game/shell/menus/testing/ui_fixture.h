#pragma once
// A headless battle interface for tests: the display on the null presenter, one graphics
// library with the interface pictures cut from it, a scripted event pump and recorded sounds.
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/graphics/testing/picture_defs.h"
#include "game/shell/menus/ui_context.h"
#include "platform/display/null_presenter.h"
#include "platform/messages/testing/fake_messages.h"

namespace shell_test {

class RecordingSound : public shell::SoundControl {
public:
    std::optional<int> FindSoundByName(std::string_view name) override {
        looked.emplace_back(name);
        return name == "MainMenu" ? std::optional<int>(7) : std::nullopt;
    }
    void PlayMusicSound(int index, int volume) override { music.push_back(index * 1000 + volume); }
    void StopAllSounds() override { ++stops; }
    void StartTurn() override { ++turns; }
    std::vector<std::string> looked;
    std::vector<int> music;
    int stops = 0;
    int turns = 0;
};

class UiFixture {
public:
    // A width x height mode; with pictures, the interface pictures exist (else they are -1).
    explicit UiFixture(int width = 800, int height = 600, bool pictures = true) {
        display.ScreenWidth = static_cast<int16_t>(width);
        display.ScreenHeight = static_cast<int16_t>(height);
        display.HalfScreenWidth = static_cast<int16_t>(width / 2);
        display.HalfScreenHeight = static_cast<int16_t>(height / 2);
        shell::InitDirectDraw(display, presenter, false, messages);
        picIds.fill(-1);
        if (pictures)
            AddPictures();
        drawing = std::make_unique<shell::Drawing>(display, graphics);
        ui.display = &display;
        ui.graphics = &graphics;
        ui.drawing = drawing.get();
        ui.view = &view;
        ui.pump = &pump;
        ui.sound = &sound;
        ui.picIds = &picIds;
        ui.gameVersion = &version;
    }

    shell::InputState& input() { return view.input(); }
    // Moves the mouse to (x, y) and presses the left button.
    void ClickAt(float x, float y, int buttonIndex = 0) {
        input().MousePos = shell::MousePoint{x, y};
        input().MouseButtons[static_cast<size_t>(buttonIndex)] = true;
    }

    display::NullPresenter presenter;
    messages::testing::FakeMessages messages;
    shell::DisplayState display;
    shell::GraphicsTables graphics;
    std::unique_ptr<shell::Drawing> drawing;
    shell::InputState inputState;
    shell::ViewFormModel view{inputState};
    shell::ScriptedPump pump;
    RecordingSound sound;
    shell::PicIdTable picIds{};
    std::string version = "0.09b";
    shell::UiContext ui;

private:
    // Library 1 (256 x 256): program background 20 x 20 at the origin (colour 0x1111), interface
    // background 200 x 150 (0x2222), message window 240 x 120 (0x3333), logo 60 x 30 (0x4444),
    // large button 140 x 11 (0x5555).
    void AddPictures() {
        surface::Surface& lib = display.LibrarySurfaces[1];
        lib = surface::Surface(256, 256);
        graphics.GraphicsLibraries[1].InUse = true;
        graphics.GraphicsLibraries[1].LibraryName = "Interface";
        Pic(1, "ProgramBackground", 0, 0, 20, 20, 0x1111, shell::kPicProgramBackground);
        Pic(2, "InterfaceBackground", 0, 20, 200, 150, 0x2222, shell::kPicInterfaceBackground);
        Pic(3, "MessageWindowPic", 0, 130, 240, 120, 0x3333, shell::kPicMessageWindow);
        Pic(4, "QMOLogoRed", 200, 0, 56, 30, 0x4444, shell::kPicMenuLogo);
        Pic(5, "INTERFACE_BUTTONLARGE", 0, 250, 140, 6, 0x5555, shell::kPicButtonLarge);
    }
    void Pic(int n, const char* name, int x, int y, int w, int h, uint16_t color, int entry) {
        shell::PicDef& p = graphics.PicDefs[static_cast<size_t>(n)];
        shell::testing::DefinePicture(p, 1, x, y, w, h);
        p.PicName = name;
        surface::Surface& lib = display.LibrarySurfaces[1];
        for (int yy = y; yy < y + h && yy < lib.height(); ++yy)
            for (int xx = x; xx < x + w && xx < lib.width(); ++xx) lib.SetPixel(xx, yy, color);
        picIds[static_cast<size_t>(entry)] = static_cast<int16_t>(n);
    }
};

// A surface's pixels, row after row.
inline std::vector<uint16_t> Pixels(const surface::Surface& s) {
    return std::vector<uint16_t>(s.data(), s.data() + static_cast<size_t>(s.width()) * s.height());
}

// The last frame shown, pixel for pixel.
inline std::vector<uint16_t> ShownFrame(const UiFixture& f) {
    const QImage& frame = f.presenter.lastFrame();
    std::vector<uint16_t> pixels;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(frame.constScanLine(y));
        pixels.insert(pixels.end(), row, row + frame.width());
    }
    return pixels;
}

}  // namespace shell_test
