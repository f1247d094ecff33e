// wordtank_frame_shot [--show] [--size WxH] [out.png]
// Loads the battle's graphics libraries, pictures and sprites (the embedded data when the build
// has it, a small stand-in otherwise), composes one frame the way the battle does (terrain
// layer, world layer with labelled sprites, panel, lines and boxes, text) and saves it as a PNG
// (default "frame.png"), or shows it full screen for three seconds with --show.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "game/shell/data_files/data_files.h"
#include "game/shell/drawing/drawing.h"
#include "platform/display/null_presenter.h"
#include "platform/display/qt_presenter.h"
#include "platform/messages/messages.h"
#include "tools/frame_shot/fixture_data.h"

namespace {

// Sends every loader message to stderr. AskYesNo always answers yes, so a question never stalls a
// run that has no one watching.
class PrintedMessages : public messages::MessageService {
public:
    bool AskYesNo(const std::string& p) override {
        std::fprintf(stderr, "%s\n", p.c_str());
        return true;
    }
    void ShowInfo(const std::string& p) override { std::fprintf(stderr, "%s\n", p.c_str()); }
    void ShowPlain(const std::string& p) override { std::fprintf(stderr, "%s\n", p.c_str()); }
};

// The first picture of the library named, or -1.
int FirstPictureOf(const shell::GraphicsTables& t, const char* library) {
    const int lib = shell::FindGraphicsLib(t, library);
    // Picture slots are numbered from 1 to kMaxPictures inclusive, and only slots in use count.
    for (int i = 1; i <= shell::kMaxPictures; ++i) {
        if (t.PicDefs[i].InUse && t.PicDefs[i].LibraryIndex == lib)
            return i;
    }
    return -1;
}

void Compose(shell::Drawing& draw, const shell::GraphicsTables& t) {
    shell::DisplayState& d = draw.display();
    int tile = FirstPictureOf(t, "SummerTerrain");
    if (tile < 0)
        tile = shell::FindPicture(t, "Grass");
    // Any result below 1 leaves the terrain undrawn.
    if (tile > 0) {
        const shell::PicDef& p = t.PicDefs[tile];
        // Positions are picture centres. They start at half a tile and run one tile past the
        // layer's edge, so the last partial row and column are covered. With the 16 x 16 grass
        // tile, x runs 8, 24, 40, and so on.
        for (int y = p.HalfHeight; y < d.LayerRect.Bottom + p.Height; y += p.Height)
            for (int x = p.HalfWidth; x < d.LayerRect.Right + p.Width; x += p.Width)
                draw.DrawPicToTerrain(x, y, tile, 0, 2);
    }
    // The terrain goes into the world layer before any sprite, so the sprites land on top of it.
    d.WorldSurface.BltFast(0, 0, d.TerrainSurface, d.LayerRect, surface::BlitMode::Opaque);
    const char* labels[] = {"能力", "能够的", "关于", "ability"};
    int x = 60, y = 80;
    // Sprites and frame groups are indexed from 1, but frames from 0. Sprite s gets labels[s % 4],
    // so sprite 4 takes the first label.
    for (int s = 1; s <= t.SpriteCount; ++s) {
        const shell::SpriteDef& sprite = t.SpriteDefs[s];
        if (sprite.GroupCount < 1 || sprite.Groups[1].FrameCount < 1)
            continue;
        draw.DrawSpriteFrame(x, y, sprite.Groups[1].Frames[0].PicIndex, 0, 0, 0, labels[s % 4]);
        x += 90;
        // Sprites fill 90-pixel cells left to right and start a row 90 pixels lower once x passes
        // 60 pixels short of the right edge.
        if (x > d.LayerRect.Right - 60) {
            x = 60;
            y += 90;
        }
    }
    // The box and the line need the world surface's DC, which is taken here and released before
    // the surface is blitted.
    draw.GetSurfaceDC(d.WorldSurface);
    draw.DrawBox(40, 60, 140, 130, 0, 255, 0, 0, 0, 0, 1);
    draw.DrawLine(20, d.LayerRect.Bottom - 20, d.LayerRect.Right - 20, 20, 255, 0, 0, 255, 255, 0, 2);
    draw.ReleaseSurfaceDC();
    d.BackBuffer.BltFast(0, 0, d.WorldSurface, d.LayerRect, surface::BlitMode::Opaque);
    d.PanelSurface.Fill(surface::ToRgb565(surface::Rgb(40, 40, 48)));
    // The panel sits directly below the layer, starting at its bottom row.
    d.BackBuffer.BltFast(0, d.LayerRect.Bottom, d.PanelSurface, d.PanelSurface.bounds(),
                         surface::BlitMode::Opaque);
    // The text is drawn after both blits, so neither one covers it.
    draw.WriteText("击毁: 3   剩余单词: 5", 10, d.LayerRect.Bottom + 12);
    draw.DrawTextCentred("重型坦克 — 请输入: ability", 20);
    // The pixel run needs the back buffer's DC, and that DC is released again before any flip.
    draw.GetBackBufferDC();
    draw.DrawPixelRun(d.ScreenWidth - 60, d.ScreenHeight - 30, 40, 255, 255, 255, 2);
    draw.ReleaseBackBufferDC();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrintedMessages printed;  // the loaders' messages
    bool show = false;
    int width = 800, height = 600;
    std::string out = "frame.png";
    // "--size" takes the next argument. Any other argument becomes the output path, and the last
    // one wins. If sscanf fails, the defaults stay, and "1024" alone sets only the width.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--show")
            show = true;
        else if (a == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else
            out = a;
    }

    // The temporary folder is made here, outside the branch, so it lasts until main returns and
    // the loaders can still read from it.
    QTemporaryDir fixture;
    if (QFile::exists(":/data/GraphicLibs.txt")) {
        std::fprintf(stderr, "using the embedded battle data\n");
    } else {
        std::fprintf(stderr, "no embedded battle data in this build: using a small stand-in\n");
        const std::string root = fixture.path().toStdString() + "/";
        if (!frame_shot::WriteFixtureData(root)) {
            std::fprintf(stderr, "cannot write the stand-in data\n");
            return 1;
        }
        shell::DataResourceRoot() = root;
    }

    shell::DisplayState d;
    d.ScreenWidth = static_cast<int16_t>(width);
    d.ScreenHeight = static_cast<int16_t>(height);
    d.HalfScreenWidth = static_cast<int16_t>(width / 2);
    d.HalfScreenHeight = static_cast<int16_t>(height / 2);
    std::unique_ptr<display::Presenter> presenter;
    if (show)
        presenter = std::make_unique<display::QtPresenter>();
    else
        presenter = std::make_unique<display::NullPresenter>();
    if (!shell::InitDirectDraw(d, *presenter, false, printed))
        return 1;

    shell::GraphicsTables t;
    // The loads run in this order because the pictures name a library and the sprite names a
    // picture.
    shell::LoadGraphicsLibs(t, d, printed);
    shell::LoadPictureDefs(t, printed);
    shell::LoadSpriteDefs(t, printed);
    std::fprintf(stderr, "sprites: %d\n", t.SpriteCount);

    shell::Drawing draw(d, t);
    Compose(draw, t);
    if (show) {
        QElapsedTimer timer;
        timer.start();
        // For three seconds the same frame is flipped again and again while Qt handles events.
        while (timer.elapsed() < 3000) {
            shell::FlipScreen(d);
            QCoreApplication::processEvents();
        }
    } else {
        shell::FlipScreen(d);
        // Without --show the presenter is always the NullPresenter, and it keeps the frame that
        // FlipScreen just presented.
        const QImage& frame = static_cast<display::NullPresenter&>(*presenter).lastFrame();
        if (!frame.save(QString::fromStdString(out), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 1;
        }
        std::fprintf(stderr, "wrote %s\n", out.c_str());
    }
    shell::ShutdownGraphics(d);
    return 0;
}
