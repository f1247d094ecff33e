// The generator's tables agree with themselves and with the files committed under resources/.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "tools/battleart/catalog.h"
#include "tools/battleart/data_files.h"
#include "tools/battleart/units.h"

namespace battleart {
namespace {

std::string ReadSourceFile(const std::string& relative) {
    // Paths are relative to the source tree root, which testpaths supplies.
    return platform_testing::ReadBytes(testpaths::SourceDir() + "/" + relative);
}

// Checks that picture names are unique, that each whole strip (width times columns) fits inside
// its library, and that every sprite frame names a picture FindPicture accepts, with at most ten
// groups and ten frames per group.
TEST(BattleArtCatalog, PicturesLieInsideTheirLibrariesAndNamesAreUnique) {
    std::set<std::string> names;
    for (const auto& p : Pictures()) {
        EXPECT_TRUE(names.insert(p.name).second) << "duplicate picture " << p.name;
        const Library& lib = FindLibrary(p.library);
        EXPECT_GE(p.x, 0) << p.name;
        EXPECT_GE(p.y, 0) << p.name;
        EXPECT_LE(p.x + p.width * p.columns, lib.width) << p.name;
        EXPECT_LE(p.y + p.height, lib.height) << p.name;
    }
    for (const auto& s : Sprites()) {
        for (const auto& g : s.groups) {
            EXPECT_LE(g.frames.size(), 10u) << s.name;
            for (const auto& f : g.frames) EXPECT_NO_THROW(FindPicture(f.picture)) << s.name;
        }
        EXPECT_LE(s.groups.size(), 10u) << s.name;
    }
}

TEST(BattleArtCatalog, UnitValuesNameOnlyKnownTags) {
    std::set<std::string> abilities(AbilityTags().begin(), AbilityTags().end());
    std::set<std::string> attributes(AttributeTags().begin(), AttributeTags().end());
    // The tags are copied into sets, so these counts also fail if a tag list holds a duplicate.
    ASSERT_EQ(abilities.size(), 55u);
    ASSERT_EQ(attributes.size(), 52u);
    for (const auto& d : UnitDefinitions()) {
        // Every true ability and every valued attribute of every unit must be among the known
        // tags.
        for (const auto& a : d.trueAbilities) EXPECT_TRUE(abilities.count(a)) << d.objClass << " " << a;
        for (const auto& [tag, value] : d.values)
            EXPECT_TRUE(attributes.count(tag)) << d.objClass << " " << tag;
    }
}

// The committed data files are exactly what the tables produce: a table edited without
// regenerating (tools/battleart/regenerate.sh) fails here.
TEST(BattleArtDataFiles, CommittedFilesMatchTheGenerator) {
    // at stops at the first differing byte or at the end of the shorter string, so a file that is
    // only a prefix of the other still fails; the message shows 40 bytes of each from that point.
    for (const auto& [name, bytes] : BuildDataFiles()) {
        const std::string committed = ReadSourceFile("resources/data/" + name + ".txt");
        size_t at = 0;
        while (at < bytes.size() && at < committed.size() && bytes[at] == committed[at]) ++at;
        const bool same = at == bytes.size() && at == committed.size();
        EXPECT_TRUE(same) << name << ".txt differs from the generator's output at byte " << at << ": \""
                          << committed.substr(at, 40) << "\" instead of \"" << bytes.substr(at, 40) << "\"";
    }
}

}  // namespace
}  // namespace battleart
