/*
 * Checks that LoadObjectImprints turns imprint text into the world's imprint table, found by name
 * with FindImprint and marked cell by cell. The fixture sends the world's messages to a recorder
 * so that refusals can be counted. Load runs a fresh line reader over each text into the same
 * world, so one test can load several texts in turn.
 */
#include <gtest/gtest.h>

#include "game/world/defs/object_imprints.h"
#include "game/world/testing/fixtures.h"

namespace world {
namespace {

using testing::CarriedImprints;
using testing::ImprintBlock;
using testing::ImprintsText;
using testing::Lines;
using testing::RecordingMessages;

class ObjectImprintsTest : public ::testing::Test {
protected:
    ObjectImprintsTest() { w.Services.messages = &messages; }
    void Load(const std::string& text) {
        text::LineReader reader(text);
        LoadObjectImprints(w, reader);
    }
    // Counts the true cells of imprint `imprint` over indexes 0 to 10 in both directions; each
    // true cell adds 1.
    int CoveredCells(int imprint) const {
        int n = 0;
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) n += w.ObjectImprints[imprint].Cells[i][j];
        }
        return n;
    }

    RecordingMessages messages;
    World w;
};

TEST_F(ObjectImprintsTest, CarriedImprintsLoadByNameAndCell) {
    Load(ImprintsText(CarriedImprints()));
    EXPECT_EQ(FindImprint(w, "EDF_BuilderImprint"), 1);
    EXPECT_EQ(FindImprint(w, "Rock"), 2);
    EXPECT_EQ(FindImprint(w, "EDF_BaseImprint"), 3);
    EXPECT_EQ(FindImprint(w, ""), 4);  // the first unnamed block
    // Lookups are case-sensitive: "rock" finds nothing, and 0 means no imprint was found.
    EXPECT_EQ(FindImprint(w, "rock"), 0);
    EXPECT_EQ(FindImprint(w, "Nothing"), 0);
    const auto& builder = w.ObjectImprints[1].Cells;
    EXPECT_TRUE(builder[4][5]);
    EXPECT_TRUE(builder[4][6]);
    EXPECT_TRUE(builder[6][5]);
    EXPECT_FALSE(builder[4][4]);
    EXPECT_FALSE(builder[6][6]);
    EXPECT_EQ(CoveredCells(1), 7);
    EXPECT_EQ(CoveredCells(2), 9);
    // Slot 80, the last one the table takes, has no covered cells in the carried set.
    EXPECT_EQ(CoveredCells(80), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ObjectImprintsTest, ValueLinesFillRowsOfTenAndAnyNonZeroNumberCovers) {
    std::vector<std::string> lines = {"[OBJIMPRINT]", " Padded Name "};
    // Value k lands in cells[k / 10 + 1][k % 10 + 1]: value 9 is [1][10], value 10 starts row 2 at
    // [2][1], and value 99 is [10][10]. "-2", "0.5" and " 7" each cover their cell while "x" does
    // not, so 4 cells are covered.
    for (int k = 0; k < 100; ++k) {
        lines.push_back(k == 0    ? "1"
                        : k == 9  ? "-2"
                        : k == 10 ? "0.5"
                        : k == 99 ? " 7"
                        : k == 50 ? "x"
                                  : "0");
    }
    lines.push_back("[ENDOBJIMPRINT]");
    lines.push_back("[ENDOFFILE]");
    Load(Lines(lines));
    const auto& cells = w.ObjectImprints[1].Cells;
    EXPECT_TRUE(cells[1][1]);    // line 0
    EXPECT_TRUE(cells[1][10]);   // line 9
    EXPECT_TRUE(cells[2][1]);    // line 10
    EXPECT_TRUE(cells[10][10]);  // line 99
    EXPECT_FALSE(cells[6][1]);   // line 50: no number
    EXPECT_EQ(CoveredCells(1), 4);
    EXPECT_EQ(FindImprint(w, " Padded Name "), 1);  // names are kept as read
    EXPECT_EQ(FindImprint(w, "Padded Name"), 0);
}

TEST_F(ObjectImprintsTest, ReadingStopsAtTheEndMarkerOrTheEndOfTheText) {
    std::vector<ImprintBlock> blocks = CarriedImprints();
    blocks.resize(3);
    // The first text's end marker stops the reading, so the block named Rock in the second text is
    // never loaded.
    Load(ImprintsText({blocks[0]}) + ImprintsText({blocks[1]}));
    EXPECT_EQ(FindImprint(w, "EDF_BuilderImprint"), 1);
    EXPECT_EQ(FindImprint(w, "Rock"), 0);

    // Without an end marker, all three blocks still load because reading runs to the end of the
    // text.
    Load(ImprintsText(blocks, /*withEnd=*/false));
    EXPECT_EQ(FindImprint(w, "EDF_BaseImprint"), 3);

    std::string cut = ImprintsText(blocks, false);
    // Keeps only 30 characters from the last block's start marker on, which is enough for its name
    // but not for its cell lines. The block is still registered with no cells covered, and the
    // earlier blocks keep their cells.
    cut.resize(cut.rfind("[OBJIMPRINT]") + 30);
    Load(cut);
    EXPECT_EQ(FindImprint(w, "EDF_BaseImprint"), 3);
    EXPECT_EQ(CoveredCells(3), 0);  // its cell lines never came
    EXPECT_EQ(CoveredCells(2), 9);
}

TEST_F(ObjectImprintsTest, MoreThanEightyImprintsAreRefusedWithAMessage) {
    std::vector<ImprintBlock> blocks = CarriedImprints();
    // One block past the carried set is more than the table holds: the extra block is dropped, the
    // first blocks stay, and a single message naming the imprint file is shown.
    blocks.push_back({"Extra", {{1, 1}}});
    Load(ImprintsText(blocks));
    EXPECT_EQ(FindImprint(w, "Extra"), 0);
    EXPECT_EQ(FindImprint(w, "Rock"), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("ObjectImprints.txt"), std::string::npos);
    EXPECT_EQ(messages.shown[0], std::string(kObjectImprintsFile) + "中的对象印记超过80个,只使用前80个。");
}

}  // namespace
}  // namespace world
